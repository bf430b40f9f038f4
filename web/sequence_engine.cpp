// The page's sequences: the start dialogue answered from the page's form (one answer per
// field, named like the record's fields), refused answers reported with the dialogue's own
// hint, and the run stepped as relcam-batch steps it, picture by picture, its files (the
// numbered GIF pictures and the film) written in the module's memory and handed to the page.
// The overlay lines are drawn by the page's font (relcamTextMask) where the page gives one.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/dialogue.h"
#include "experiment/own_words.h"
#include "experiment/renderer.h"
#include "experiment/run_answers.h"
#include "experiment/run_motion.h"
#include "experiment/sequence_film.h"
#include "experiment/startup.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/palette.h"
#include "kernel/picture_kind.h"
#include "kernel/platform.h"
#include "kernel/raster.h"
#include "kernel/utf8.h"
#include "web/engine_bytes.h"

// A mask of width x height bytes (1 where the text's glyphs are) drawn by the page's font, or 0
// when the page gives none.
// clang-format off
EM_JS(int, web_text_mask, (const char* text, int width, int height, std::uint8_t* out), {
    if (typeof globalThis.relcamTextMask !== 'function') return 0;
    const mask = globalThis.relcamTextMask(UTF8ToString(text), width, height);
    HEAPU8.set(mask.subarray(0, width * height), out);
    return 1;
});
// clang-format on

namespace relcam {

namespace {

// The metrics of the window's font ("Courier New" 13 px, a monospaced font 8 pixels wide and 15
// high), so that the header and overlay lines stand where relcam-batch puts them.
constexpr int CellWidth = 8, CellHeight = 15;

// A raster whose text is drawn with the page's font in cells of the window's font.
class PageSurface final : public SurfaceAttributes {
  public:
    PageSurface(int width, int height) : raster_(width, height) {}
    int Width() const override { return raster_.Width(); }
    int Height() const override { return raster_.Height(); }
    void SetPixel(int x, int y, ColourValue colour) override { raster_.SetPixel(x, y, colour); }
    ColourValue GetPixel(int x, int y) const override { return raster_.GetPixel(x, y); }
    void SetRowPixels(int x, int y, const ColourValue* colours, int count) override {
        raster_.SetRowPixels(x, y, colours, count);
    }
    void GetRowPixels(int x, int y, ColourValue* colours, int count) const override {
        raster_.GetRowPixels(x, y, colours, count);
    }
    void Line(int x1, int y1, int x2, int y2) override {
        raster_.SetPenColour(pen_);
        raster_.SetPenStyle(penStyle_);
        raster_.Line(x1, y1, x2, y2);
    }
    void FillRect(int left, int top, int right, int bottom) override {
        raster_.SetBrushColour(brush_);
        raster_.FillRect(left, top, right, bottom);
    }
    void TextOut(int x, int y, std::string_view text) override {
        const int width = TextWidth(text), height = CellHeight;
        if (width <= 0) {
            return;
        }
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
        const std::string s(text);
        raster_.SetBrushColour(brush_);
        raster_.SetFontColour(fontColour_);
        if (!web_text_mask(s.c_str(), width, height, mask.data())) {
            raster_.TextOut(x, y, text);
            return;
        }
        raster_.FillRect(x, y, x + width, y + height);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                if (mask[static_cast<std::size_t>(row) * width + column]) {
                    raster_.SetPixel(x + column, y + row, fontColour_);
                }
            }
        }
    }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(CodePointCount(text)) * CellWidth;
    }
    int TextHeight(std::string_view) override { return CellHeight; }

  private:
    Raster raster_;
};

// The drawing area of relcam-batch's default --area.
constexpr int AreaWidth = 1280, AreaHeight = 700;
constexpr int ScreenW = 1280, ScreenH = 1024;

struct Refused {
    std::string field, hint;
};

// The fields of the record that the dialogue's questions fill, by their prompt.
struct Question {
    const char* field;
    TextKey prompt;
    const char* literal;  // a prompt outside the text table, or null
};
constexpr Question Questions[] = {
    {"SingleAnswer", TextKey::SingleQuestion, nullptr},
    {"AcceleratedAnswer", TextKey::AcceleratedQuestion, nullptr},
    {"ColourAnswer", TextKey::ColourQuestion, nullptr},
    {"LargeAnswer", TextKey::LargeQuestion, nullptr},
    {"RelativisticAnswer", TextKey::RelativisticQuestion, nullptr},
    {"CameraAnswer", TextKey::CameraQuestion, nullptr},
    {"DopplerAnswer", TextKey::DopplerQuestion, nullptr},
    {"WordXText", TextKey::WordXPrompt, nullptr},
    {"WordYText", TextKey::WordYPrompt, nullptr},
    {"WordZText", TextKey::WordZPrompt, nullptr},
    {"FocalLengthText", TextKey::FocalLengthPrompt, nullptr},
    {"TurnAnswer", TextKey::TurnQuestion, nullptr},
    {"X2Text", TextKey::InputTitle, "x2"},
    {"DeltaXText", TextKey::InputTitle, "deltax"},
    {"Y2Text", TextKey::InputTitle, "y2"},
    {"DeltaYText", TextKey::InputTitle, "deltay"},
    {"X2Text", TextKey::InputTitle, " x2"},
    {"PictureCountText", TextKey::PictureCountPrompt, nullptr},
    {"VxText", TextKey::VxPrompt, nullptr},
    {"VyText", TextKey::VyPrompt, nullptr},
    {"VzText", TextKey::VzPrompt, nullptr},
    {"FinalSpeedText", TextKey::FinalSpeedPrompt, nullptr},
    {"PictureName", TextKey::PictureNamePrompt, nullptr},
};

// The own words of a sequence (as relcam-batch --words draws them): fields of the form before the
// dialogue's questions, which never ask for them. Empty: the run's own word.
struct WordField {
    const char* field;
    const char* prompt[2];  // German, English
    OwnWord RunAnswers::*word;
};
constexpr WordField WordFields[] = {
    {"FirstWord",
     {" Erstes Wort (leer: das des Laufs): ", " First word (empty: the run's): "},
     &RunAnswers::FirstWord},
    {"SecondWord",
     {" Zweites Wort (leer: das des Laufs): ", " Second word (empty: the run's): "},
     &RunAnswers::SecondWord},
};

// Why the page refuses a single large picture named .png or .bmp.
constexpr const char* GifOnlyHint[2] = {
    " Die Seite speichert GIF-Bilder: bitte einen Namen auf .gif wählen ! ",
    " The page saves GIF pictures: please choose a name ending in .gif ! ",
};

std::string_view PromptOf(const Question& q) {
    return q.literal ? std::string_view(q.literal) : Text(q.prompt);
}

// Answers the dialogue from the form. A question asked a second time was refused: the dialogue
// is left with the field and the hint it gave (none for a text that is no number).
class FormPlatform final : public Platform {
  public:
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;

    int GraphWidth() override { return AreaWidth; }
    int GraphHeight() override { return AreaHeight; }
    void ClearGraphics() override {
        TitleText.clear();
        WipeDrawingCanvas();
    }
    void AskString(std::string_view prompt, std::string& answer) override {
        std::string field;
        for (const Question& q : Questions) {
            if (PromptOf(q) == prompt) {
                field = q.field;
                break;
            }
        }
        if (field.empty()) {
            return;  // keeps the default
        }
        for (const auto& [seen, status] : firstAsked_) {
            if (seen == field) {
                throw Refused{field, StatusLeft != status ? StatusLeft : std::string()};
            }
        }
        firstAsked_.emplace_back(field, StatusLeft);
        asked.push_back(field);
        const auto found = answers.find(field);
        if (found != answers.end() && !found->second.empty()) {
            answer = found->second;
        }
    }
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view, int) override {}
    // The page's files live in the module's memory only until the page takes them: a name
    // replaces nothing of the user's (the browser asks where a download goes).
    bool FileNameTaken(std::string_view) override { return false; }
    void Forget() {
        firstAsked_.clear();
        asked.clear();
    }

  private:
    std::vector<std::pair<std::string, std::string>> firstAsked_;
};

PageSurface* surface = nullptr;
FormPlatform platform;
std::string reply;

// The run as the dialogue prepared it: its first picture's moment and number, from which every
// other picture's place follows (the motion is a pure function of the answers).
PictureMoment firstMoment;
std::int32_t firstNumber = 0;

// Pictures at most that the page splits among its Workers (a uniform run with a tiny step could
// ask for more than anyone waits for; beyond these the run is rendered as one).
constexpr int MostCountedPictures = 100000;

void StartUnitsOnce() {
    if (surface) {
        return;
    }
    surface = new PageSurface(ScreenW, ScreenH);  // lives as long as the module
    DrawingCanvas = surface;
    ScreenWidth = ScreenW;
    ScreenHeight = ScreenH;
    PrepareExperimentStart();
    StartExperimentIn(platform);  // the line height and margin of the cells, 15 and 8
    SetRenderThreads(1);
}

// "field=value" lines into the map.
std::map<std::string, std::string> ParseAnswers(std::string_view text) {
    std::map<std::string, std::string> answers;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            answers[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return answers;
}

// The dialogue with the form's answers, from the start values (the page asks every field; its
// defaults are the dialogue's). On success the run is prepared and Running.
bool AnswerDialogue(int language, std::string_view answers, Refused& refused) {
    StartUnitsOnce();
    const std::int32_t frame = Experiment.Run.FrameNumber;
    InitExperiment();
    Experiment.Run.FrameNumber = frame;
    Language = static_cast<std::uint8_t>(language);
    platform.answers = ParseAnswers(answers);
    platform.Forget();
    for (const WordField& w : WordFields) {
        platform.asked.push_back(w.field);
        const std::string& typed = platform.answers[w.field];
        if (typed.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        const WordReading reading = ReadOwnWord(typed);
        if (reading.Refusal != WordRefusal::None) {
            refused = Refused{w.field, std::string(WordRefusalHint(reading.Refusal))};
            Running = false;
            return false;
        }
        Experiment.Answers.*w.word = reading.Word;
    }
    try {
        StartDialogue();
    } catch (const Refused& r) {
        refused = r;
        Running = false;
        StatusLeft.clear();
        return false;
    }
    // The page writes GIF files only (PNG and BMP are the desktop's, through its toolkit): a
    // picture must not reach the page as GIF data under a .png or .bmp name.
    if (SingleLargePicture(Experiment.Answers) &&
        PictureKindOf(Experiment.Answers.PictureName) != PictureKind::Gif) {
        refused = Refused{"PictureName", std::string(GifOnlyHint[language == 1 ? 0 : 1])};
        Running = false;
        return false;
    }
    return true;
}

}  // namespace

}  // namespace relcam

using namespace relcam;

extern "C" {

// The form of the start dialogue in the language: one line per question in the dialogue's
// order, "field<TAB>prompt<TAB>default", then hint lines "#key<TAB>text" for the hints the
// dialogue shows beside groups of questions.
EMSCRIPTEN_KEEPALIVE const char* dialogue_form(int language) {
    const std::uint8_t previous = Language;
    const TExperiment saved = Experiment;
    InitExperiment();
    Language = static_cast<std::uint8_t>(language);
    const RunAnswers& e = Experiment.Answers;
    const std::map<std::string, std::string> defaults = {
        {"SingleAnswer", e.SingleAnswer},
        {"AcceleratedAnswer", e.AcceleratedAnswer},
        {"ColourAnswer", e.ColourAnswer},
        {"LargeAnswer", e.LargeAnswer},
        {"RelativisticAnswer", e.RelativisticAnswer},
        {"CameraAnswer", e.CameraAnswer},
        {"DopplerAnswer", e.DopplerAnswer},
        {"WordXText", e.WordXText},
        {"WordYText", e.WordYText},
        {"WordZText", e.WordZText},
        {"FocalLengthText", e.FocalLengthText},
        {"TurnAnswer", e.TurnAnswer},
        {"X2Text", e.X2Text},
        {"DeltaXText", e.DeltaXText},
        {"Y2Text", e.Y2Text},
        {"DeltaYText", e.DeltaYText},
        {"PictureCountText", e.PictureCountText},
        {"VxText", e.VxText},
        {"VyText", e.VyText},
        {"VzText", e.VzText},
        {"FinalSpeedText", e.FinalSpeedText},
        {"PictureName", e.PictureName},
    };
    reply.clear();
    for (const WordField& w : WordFields) {
        reply += std::string(w.field) + "\t" + w.prompt[language == 1 ? 0 : 1] + "\t\n";
    }
    std::set<std::string> listed;
    for (const Question& q : Questions) {
        if (!listed.insert(q.field).second) {
            continue;
        }
        reply += std::string(q.field) + "\t" + std::string(PromptOf(q)) + "\t" +
                 defaults.at(q.field) + "\n";
    }
    const std::pair<const char*, TextKey> hints[] = {
        {"PositionHint", TextKey::PositionHint},
        {"CameraSpeedHint", TextKey::CameraSpeedHint},
        {"WordSpeedHint", TextKey::WordSpeedHint},
        {"CameraFinalSpeedHint", TextKey::CameraFinalSpeedHint},
        {"WordFinalSpeedHint", TextKey::WordFinalSpeedHint},
        {"GenerationTitle", TextKey::GenerationTitle},
        {"StoppedMessage", TextKey::StoppedMessage},
        {"SpeedLimitHint", TextKey::SpeedLimitHint},
        {"FocalLengthHint", TextKey::FocalLengthHint},
    };
    for (const auto& [name, key] : hints) {
        reply += "#" + std::string(name) + "\t" + std::string(Text(key)) + "\n";
    }
    Experiment = saved;
    Language = previous;
    return reply.c_str();
}

// Runs the dialogue with the answers ("field=value" lines) without starting a run. Returns the
// fields it asks, one a line; a refused answer ends the list with "!field<TAB>hint".
EMSCRIPTEN_KEEPALIVE const char* dialogue_check(int language, const char* answers) {
    Refused refused;
    const bool ok = AnswerDialogue(language, answers, refused);
    Running = false;
    reply.clear();
    for (const std::string& field : platform.asked) {
        reply += field + "\n";
    }
    if (!ok) {
        reply += "!" + refused.field + "\t" + refused.hint + "\n";
    }
    return reply.c_str();
}

// Starts the run of the answers; 1 when it runs, 0 when an answer was refused.
EMSCRIPTEN_KEEPALIVE int sequence_start(int language, const char* answers) {
    Refused refused;
    if (!AnswerDialogue(language, answers, refused)) {
        return 0;
    }
    firstMoment = Experiment.Run.Moment;
    firstNumber = Experiment.Run.FrameNumber;
    return 1;
}

// The number of pictures the run started will finish, as its steps find its end: the first
// picture always, then every moment before the run has ended. 0 when there are more than the
// page splits among Workers.
EMSCRIPTEN_KEEPALIVE int sequence_count() {
    const RunAnswers& a = Experiment.Answers;
    const RunMotion& motion = Experiment.Run.Motion;
    int count = 1;
    for (PictureMoment m = NextMoment(a, motion, firstMoment); !RunHasEnded(a, motion, m);
         m = NextMoment(a, motion, m)) {
        if (++count > MostCountedPictures) {
            return 0;
        }
    }
    return count;
}

// Puts the run started at the beginning of its picture `index` (0 is the first): its moment and
// its number, so that sequence_step renders and saves that picture as a run through all the
// pictures before it would. A Worker of the page renders its share of the pictures this way.
EMSCRIPTEN_KEEPALIVE void sequence_seek(int index) {
    RunProgress& run = Experiment.Run;
    PictureMoment m = firstMoment;
    for (int k = 0; k < index; ++k) {
        m = NextMoment(Experiment.Answers, run.Motion, m);
    }
    run.Moment = m;
    run.FrameNumber = firstNumber + index;
    run.CurrentRow = run.PicTop;
    Running = true;
}

// A picture of the run started, rendered elsewhere (by another Worker): its file written again
// under its name and noted for the film as saved, the index-th picture of the run.
EMSCRIPTEN_KEEPALIVE void sequence_take_picture(const char* name, int index,
                                                const std::uint8_t* gif, int size) {
    if (index == 0) {
        ForgetSequence();
    }
    if (std::FILE* file = std::fopen(name, "wb")) {
        const bool written = std::fwrite(gif, 1, static_cast<std::size_t>(size), file) ==
                             static_cast<std::size_t>(size);
        const bool closed = std::fclose(file) == 0;
        const RunAnswers& a = Experiment.Answers;
        NoteSequencePicture(a.Relativistic, a.CameraMoves, firstNumber + index, name,
                            written && closed,
                            GifFileFacts{static_cast<std::size_t>(size),
                                         BytesHash(gif, static_cast<std::size_t>(size))});
    }
}

// Renders until the next picture is finished. Returns the number of bytes of its GIF file in
// engine_bytes (its name in sequence_name), or 0 when the run has ended.
EMSCRIPTEN_KEEPALIVE int sequence_step() {
    const RunProgress& run = Experiment.Run;
    const std::int32_t frame = run.FrameNumber;
    while (Running) {
        StepExperiment();
        if (run.FrameNumber != frame) {
            if (run.LastPictureSaved) {
                return TakeFileBytes(Experiment.Answers.PictureName, false);
            }
            // A single small picture is not saved by the run: the page gets it all the same, as
            // the drawing area shows it.
            const int width = run.PicRight - run.PicLeft + 1;
            const int height = run.PicBottom - run.PicTop + 1;
            std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    indices[static_cast<std::size_t>(y) * width + x] =
                        PointIndexAt(run.PicLeft + x, run.PicTop + y);
                }
            }
            constexpr const char* Shown = "/picture.gif";
            return WriteGifPicture(Shown, width, height, indices.data(), PaletteRgbTable())
                       ? TakeFileBytes(Shown, true)
                       : 0;
        }
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* sequence_name() {
    reply = Experiment.Answers.PictureName;
    return reply.c_str();
}

// The film of the sequence just run (its saved pictures, looping); its bytes in engine_bytes,
// its name in sequence_name. 0 when there is none (fewer than two pictures).
EMSCRIPTEN_KEEPALIVE int sequence_film(int delayCs) {
    if (!SequenceFilmReady()) {
        return 0;
    }
    const std::string name = "/" + SequenceFilmName(LastSequence);
    const FilmResult result = WriteSequenceFilm(LastSequence, name, delayCs);
    if (result.outcome != FilmResult::Outcome::Written) {
        return 0;
    }
    Experiment.Answers.PictureName = name.substr(1);
    return TakeFileBytes(name, true);
}

// Removes the pictures of the last sequence from the module's memory.
EMSCRIPTEN_KEEPALIVE void sequence_forget() {
    for (const SequencePicture& picture : LastSequence.pictures) {
        std::remove(picture.name.c_str());
    }
}

}  // extern "C"
