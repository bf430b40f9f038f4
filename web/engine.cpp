// The web page's engine: the live view's model and its pictures, called from JavaScript. The page
// makes one engine state (relcam_live_create) and hands it to every call: the model takes the
// user's actions and answers with the state to show as JSON (web/live_state.h). Each Worker makes
// one render state (relcam_render_create) and renders the rows of the pictures the page asks for,
// each request carrying all that its picture needs (the values as text, the words included, the
// language of the overlay, the size and the rows). Texts and pictures handed back live in the
// state they came from until its next call.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "kernel/gif.h"
#include "kernel/palette.h"
#include "live/controls.h"
#include "live/link.h"
#include "live/model_diagram.h"
#include "live/model.h"
#include "live/overlay.h"
#include "live/picture.h"
#include "live/probe.h"
#include "live/recording.h"
#include "live/spectrum.h"
#include "live/value_text.h"
#include "web/engine_bytes.h"
#include "web/live_state.h"

namespace relcam {

// The page's live view: the model at the start values of the start dialogue's defaults, the
// pictures of the frame shown (for snapshots and the recording) and the recording.
struct LiveEngine {
    LiveModel model;
    std::string text;                    // the last text handed to the page
    std::vector<std::uint8_t> shown;     // the pictures of the frame shown, one after the other
    std::vector<std::uint8_t> composed;  // the same side by side
    PictureSize composedSize;
    LiveRecording recording;
    LiveSetupMaker maker{StartAnswers()};  // for the probed pixel's story
};

// A Worker's pictures: the set-up of the last picture asked for, kept while its values, language
// and size stay, and the rows rendered last.
struct RenderState {
    RunAnswers answers = StartAnswers();
    std::string values;
    int language = 0;
    PictureSize size;
    std::unique_ptr<PictureSetup> setup;
    std::vector<OverlayPatch> overlay;
    std::vector<std::uint8_t> rows;
    std::array<ColourValue, 256> palette{};
};

namespace {

// The kernel's writers write files; the page's files live in the module's memory until read.
constexpr const char* SnapshotFile = "/snapshot.gif";
constexpr const char* FilmFile = "/record.gif";

const char* Handed(LiveEngine& e, std::string text) {
    e.text = std::move(text);
    return e.text.c_str();
}

const char* State(LiveEngine& e) {
    return Handed(e, DescribeLiveState(e.model));
}

int WordIndex(LiveControl control) {
    return control == LiveControl::FirstWord ? 0 : control == LiveControl::SecondWord ? 1 : -1;
}

}  // namespace

}  // namespace relcam

using namespace relcam;

extern "C" {

// --- The page's live view ------------------------------------------------------------------

// A live view at the start values of the start dialogue's defaults, its texts in the language
// (1 German, 2 English).
EMSCRIPTEN_KEEPALIVE LiveEngine* relcam_live_create(int language) {
    auto* e = new LiveEngine;
    e->model = MakeLiveModel(StartAnswers(), language);
    return e;
}

EMSCRIPTEN_KEEPALIVE void relcam_live_destroy(LiveEngine* e) {
    delete e;
}

// The controls, their texts in both languages, the keys and the picture sizes (DescribeControls).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_describe(LiveEngine* e) {
    return Handed(*e, DescribeControls());
}

// The state to show (DescribeLiveState). Every action below answers with it.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_state(LiveEngine* e) {
    return State(*e);
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_set_language(LiveEngine* e, int language) {
    e->model.language = language;
    return State(*e);
}

// A key of the picture by its KeyboardEvent.key (the description's keys); others do nothing.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_press_key(LiveEngine* e, const char* key, int shift) {
    for (const KeyRow& row : LiveKeys) {
        if (row.name == std::string_view(key)) {
            PressKey(e->model, row.key, shift != 0);
            break;
        }
    }
    return State(*e);
}

// The start values (the R key and the reset button).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_reset(LiveEngine* e) {
    ResetToStart(e->model);
    return State(*e);
}

// The view as a link: the part of the page's address after "#" (ViewLinkQuery).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_link(LiveEngine* e) {
    return Handed(*e, ViewLinkQuery(e->model));
}

// The view a link holds, read as far as it goes: the note of what was ignored (empty when
// everything was taken, or when the text holds no view and the model stays as it was).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_open_link(LiveEngine* e, const char* link) {
    const LinkReading reading = OpenViewLink(e->model, link);
    return Handed(*e, IgnoredNote(reading, e->model.language));
}

// A text typed into a number field and taken (Enter, or the field left).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_type_number(LiveEngine* e, const char* name,
                                                         const char* text) {
    const LiveControl control = ControlNamed(name);
    if (control != LiveControl::Count && RowOf(control).kind == ControlKind::Number) {
        TypeNumber(e->model, control, text);
    }
    return State(*e);
}

// A switch or radio button set on or off.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_set_switch(LiveEngine* e, const char* name, int on) {
    const LiveControl control = ControlNamed(name);
    if (control != LiveControl::Count) {
        SetSwitch(e->model, control, on != 0);
    }
    return State(*e);
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_set_slider(LiveEngine* e, int position) {
    SetSliderPosition(e->model, position);
    return State(*e);
}

// The text of a word field as it is typed (the picture follows every keystroke), and the typing
// dropped (Esc).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_type_word(LiveEngine* e, const char* name,
                                                       const char* text) {
    const int index = WordIndex(ControlNamed(name));
    if (index >= 0) {
        TypeWord(e->model, index, text);
    }
    return State(*e);
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_drop_word_typing(LiveEngine* e, const char* name) {
    const int index = WordIndex(ControlNamed(name));
    if (index >= 0) {
        DropWordTyping(e->model, index);
    }
    return State(*e);
}

// A drag of the look in the picture: begun, moved by (dx, dy) pixels on a picture shownWidth
// pixels wide as the page shows it, ended.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_start_drag(LiveEngine* e) {
    StartLookDrag(e->model);
    return State(*e);
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_drag_look(LiveEngine* e, double dx, double dy,
                                                       double shownWidth) {
    DragLook(e->model, dx, dy, shownWidth);
    return State(*e);
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_end_drag(LiveEngine* e) {
    EndLookDrag(e->model);
    return State(*e);
}

// What the next frame shows (DescribeLiveFrame) when the page has room for its pictures.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_frame(LiveEngine* e, int roomWidth, int roomHeight,
                                                   int labelHeight) {
    const LiveModel& m = e->model;
    SetPictureSize(e->model,
                   FramePictureSize(m, PictureRoom(m, {roomWidth, roomHeight}, labelHeight)));
    return Handed(*e, DescribeLiveFrame(e->model, {roomWidth, roomHeight}, labelHeight));
}

// A click or a tap at (x, y) on picture `panel` shown shownWidth x shownHeight large: the pixel
// under it is probed.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_probe_at(LiveEngine* e, int panel, double x, double y,
                                                      double shownWidth, double shownHeight) {
    ProbeAt(e->model, panel, x, y, shownWidth, shownHeight);
    return State(*e);
}

// The probed pixel and its story in the frame asked for last (DescribeProbe).
EMSCRIPTEN_KEEPALIVE const char* relcam_live_probe(LiveEngine* e) {
    return Handed(*e, DescribeProbe(e->maker, e->model));
}

// Room for the pictures of the frame shown (count pictures of width x height, one after the
// other), which the page writes there before relcam_live_show_frame.
EMSCRIPTEN_KEEPALIVE std::uint8_t* relcam_live_frame_buffer(LiveEngine* e, int count, int width,
                                                            int height) {
    e->shown.resize(static_cast<std::size_t>(count) * width * height);
    return e->shown.data();
}

// The frame in the buffer is the one now shown: its pictures side by side as a snapshot or a
// film has them (returned; relcam_live_shown_width wide). A recording takes it as its next
// frame, shown from nowMs on the page's clock.
EMSCRIPTEN_KEEPALIVE std::uint8_t* relcam_live_show_frame(LiveEngine* e, int count, int width,
                                                          int height, int grey, double nowMs) {
    std::vector<const std::uint8_t*> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(e->shown.data() + static_cast<std::size_t>(i) * width * height);
    }
    e->composed = ComposePictures(pictures, {width, height}, e->composedSize);
    if (e->recording.Active()) {
        e->recording.AddFrame(e->composed, e->composedSize.width, e->composedSize.height, grey != 0,
                              static_cast<std::int64_t>(nowMs));
    }
    return e->composed.data();
}

EMSCRIPTEN_KEEPALIVE int relcam_live_shown_width(LiveEngine* e) {
    return e->composedSize.width;
}

// The frame shown as a GIF picture in the run's palette: the number of its bytes in
// engine_bytes (0 when it could not be made).
EMSCRIPTEN_KEEPALIVE int relcam_live_snapshot_gif(LiveEngine* e, int grey) {
    const PictureSize size = e->composedSize;
    if (e->composed.empty() || !WriteGifPicture(SnapshotFile, size.width, size.height,
                                                e->composed.data(), RunColourTable(grey != 0))) {
        return 0;
    }
    return TakeFileBytes(SnapshotFile, true);
}

// The name offered for a snapshot ("png" or "gif") and for a recording.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_snapshot_name(LiveEngine* e, const char* extension) {
    return Handed(*e, SnapshotFileName(e->model.values, extension));
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_record_name(LiveEngine* e) {
    return Handed(*e, RecordFileName(e->model.values));
}

// A recording begun with the frame shown (shown from nowMs); 0 when the film can't be made.
EMSCRIPTEN_KEEPALIVE int relcam_live_record_start(LiveEngine* e, int grey, double nowMs) {
    const PictureSize size = e->composedSize;
    if (e->composed.empty() || !e->recording.Start(FilmFile, size.width, size.height, grey != 0)) {
        return 0;
    }
    return e->recording.AddFrame(e->composed, size.width, size.height, grey != 0,
                                 static_cast<std::int64_t>(nowMs))
               ? 1
               : 0;
}

// The frames the recording holds so far; -1 when none is going on (ended by the page or by a
// frame of another size or palette).
EMSCRIPTEN_KEEPALIVE int relcam_live_record_frames(LiveEngine* e) {
    return e->recording.Active() ? e->recording.Frames() : -1;
}

// The recording ended: the number of the film's bytes in engine_bytes (0 when it failed).
EMSCRIPTEN_KEEPALIVE int relcam_live_record_stop(LiveEngine* e) {
    const bool written = e->recording.Stop();
    return written ? TakeFileBytes(FilmFile, true) : 0;
}

// The spacetime diagram of the view laid out for width x height pixels (DiagramJson), its SVG
// file and the name offered for it.
EMSCRIPTEN_KEEPALIVE const char* relcam_live_diagram(LiveEngine* e, int width, int height) {
    const std::optional<PixelStory> probe = DiagramProbe(StartAnswers(), e->model);
    return Handed(*e, DiagramJson(DrawDiagram(
                          ModelDiagram(StartAnswers(), e->model, probe ? &*probe : nullptr), width,
                          height)));
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_diagram_svg(LiveEngine* e) {
    const std::optional<PixelStory> probe = DiagramProbe(StartAnswers(), e->model);
    return Handed(*e, ModelDiagramSvg(StartAnswers(), e->model, probe ? &*probe : nullptr));
}

EMSCRIPTEN_KEEPALIVE const char* relcam_live_diagram_name(LiveEngine* e) {
    return Handed(*e, DiagramFileName(e->model.values));
}

// --- A Worker's pictures -------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE RenderState* relcam_render_create() {
    return new RenderState;
}

EMSCRIPTEN_KEEPALIVE void relcam_render_destroy(RenderState* r) {
    delete r;
}

// Rows first..last (0 at the top) of the picture of the values (ValuesText) at width x height,
// its overlay lines in the language over them: palette indices, width bytes a row.
EMSCRIPTEN_KEEPALIVE std::uint8_t* relcam_render_rows(RenderState* r, const char* values,
                                                      int language, int width, int height,
                                                      int first, int last) {
    const PictureSize size{width, height};
    if (!r->setup || r->values != values || r->language != language || !(r->size == size)) {
        const LiveValues read = ReadValuesText(values, LiveValues{}).values;
        r->setup = std::make_unique<PictureSetup>(
            MakePictureSetupFromAnswers(AnswersFor(r->answers, read), width, height));
        r->overlay = OverlayPatches(read, language);
        r->values = values;
        r->language = language;
        r->size = size;
    }
    r->rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(last - first + 1));
    RenderRows(*r->setup, first, last,
               PixelSink{r->rows.data() - static_cast<std::ptrdiff_t>(first) * width, width});
    if (r->setup->InvisibleLight) {
        HatchInvisibleLight(r->rows.data(), width, first, last);
    }
    ApplyOverlayToRows(r->rows.data(), width, first, last, r->overlay);
    return r->rows.data();
}

// The run's palette (colours with red in the low byte).
EMSCRIPTEN_KEEPALIVE std::uint32_t* relcam_render_palette(RenderState* r, int grey) {
    r->palette = RunPaletteColours(grey != 0);
    return r->palette.data();
}

}  // extern "C"
