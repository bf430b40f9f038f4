// The web page's engine: the live view's values and pictures, the run palettes, the overlay
// lines and the GIF writers, called from JavaScript (the page and its Workers, each with its own
// instance of the module). Values cross as one array of doubles (LiveField order); pictures as
// palette indices in buffers owned here, read by the caller before the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/renderer.h"
#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/gif_film.h"
#include "kernel/palette.h"
#include "experiment/own_words.h"
#include "experiment/scene.h"
#include "web/engine_bytes.h"
#include "live/values.h"

namespace relcam {

namespace {

// The array of values shared with the page: the values of one picture, then read-outs.
enum LiveField {
    Speed,
    Direction,
    Vz,
    VelocityX,
    VelocityY,
    VelocityZ,
    CameraMoves,
    RelativisticField,
    GreyScaleField,
    DopplerField,
    TurnCameraField,
    WordXField,
    WordYField,
    WordZField,
    FocalLengthField,
    SpeedLine,
    ExactField,  // a relativistic picture exact in every direction of motion
    HeadingField,    // the free look, degrees (LiveValues)
    PitchField,
    AllAroundField,  // the equirectangular picture of every direction
    // Read-outs, written only.
    GammaField,
    MaxSpeedField,
    MaxVzField,
    SliderPositionField,
    FieldOfViewField,  // degrees across the film
    FieldCount
};
// The values of a picture come first: they are what a picture's set-up is made of (with the
// words, which are not numbers and are set apart: live_set_word).
constexpr std::size_t PictureFields = AllAroundField + 1;
static_assert(PictureFields == GammaField);

using ValueArray = std::array<double, FieldCount>;

RunAnswers base;           // the start dialogue's answers; words and texts of every picture
LiveValues values, start;  // shown and start values
ValueArray shared{}, variant{};

void Write(const LiveValues& v, ValueArray& a) {
    a[Speed] = v.speed;
    a[Direction] = v.direction;
    a[Vz] = v.vz;
    a[VelocityX] = v.velocity.X;
    a[VelocityY] = v.velocity.Y;
    a[VelocityZ] = v.velocity.Z;
    a[CameraMoves] = v.cameraMoves;
    a[RelativisticField] = v.relativistic;
    a[GreyScaleField] = v.greyScale;
    a[DopplerField] = v.doppler;
    a[TurnCameraField] = v.turnCamera;
    a[WordXField] = v.wordX;
    a[WordYField] = v.wordY;
    a[WordZField] = v.wordZ;
    a[FocalLengthField] = v.focalLength;
    a[SpeedLine] = v.speedLine;
    a[ExactField] = v.exact;
    a[HeadingField] = v.heading;
    a[PitchField] = v.pitch;
    a[AllAroundField] = v.allAround;
    a[GammaField] = GammaOf(v);
    a[MaxSpeedField] = MaxSpeed(v.relativistic);
    a[MaxVzField] = MaxVz(v);
    a[SliderPositionField] = SliderPosition(v.speed, v.relativistic);
    a[FieldOfViewField] = FieldOfView(v.focalLength);
}

LiveValues Read(const double* a) {
    LiveValues v;
    v.speed = a[Speed];
    v.direction = a[Direction];
    v.vz = a[Vz];
    v.velocity = MakeVector(a[VelocityX], a[VelocityY], a[VelocityZ]);
    v.cameraMoves = a[CameraMoves] != 0;
    v.relativistic = a[RelativisticField] != 0;
    v.greyScale = a[GreyScaleField] != 0;
    v.doppler = a[DopplerField] != 0;
    v.turnCamera = a[TurnCameraField] != 0;
    v.wordX = a[WordXField];
    v.wordY = a[WordYField];
    v.wordZ = a[WordZField];
    v.focalLength = a[FocalLengthField];
    v.speedLine = a[SpeedLine] != 0;
    v.exact = a[ExactField] != 0;
    v.heading = a[HeadingField];
    v.pitch = a[PitchField];
    v.allAround = a[AllAroundField] != 0;
    // The words of this instance (the page's typed words; a Worker's as the page last sent them).
    v.firstWord = values.firstWord;
    v.secondWord = values.secondWord;
    return v;
}

double* Shown() {
    Write(values, shared);
    return shared.data();
}

// The set-up of the last picture asked for, kept while its values and size stay.
struct CachedSetup {
    std::array<double, PictureFields> key{};
    OwnWord first, second;
    int width = 0, height = 0;
    std::unique_ptr<PictureSetup> setup;
};
CachedSetup cached;
std::vector<std::uint8_t> rows;

const PictureSetup& SetupFor(const double* a, int width, int height) {
    std::array<double, PictureFields> key{};
    std::copy(a, a + key.size(), key.begin());
    if (!cached.setup || key != cached.key || width != cached.width || height != cached.height ||
        !(cached.first == values.firstWord) || !(cached.second == values.secondWord)) {
        cached.setup = std::make_unique<PictureSetup>(
            MakePictureSetupFromAnswers(AnswersFor(base, Read(a)), width, height));
        cached.key = key;
        cached.first = values.firstWord;
        cached.second = values.secondWord;
        cached.width = width;
        cached.height = height;
    }
    return *cached.setup;
}

std::array<ColourValue, 256> palette{};
std::string overlay;

gif::ColourTable TableOf(bool grey) {
    const std::array<ColourValue, 256> colours = RunPaletteColours(grey);
    gif::ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        table[3 * i] = static_cast<std::uint8_t>(colours[i] & 0xFF);
        table[3 * i + 1] = static_cast<std::uint8_t>((colours[i] >> 8) & 0xFF);
        table[3 * i + 2] = static_cast<std::uint8_t>((colours[i] >> 16) & 0xFF);
    }
    return table;
}

// The writers write files; the page's files live in the module's memory until read.
constexpr const char* SnapshotFile = "/snapshot.gif";
constexpr const char* FilmFile = "/record.gif";
std::unique_ptr<GifFilmWriter> film;
int filmWidth = 0, filmHeight = 0;

}  // namespace

}  // namespace relcam

using namespace relcam;

extern "C" {

// The number of doubles in the array of values.
EMSCRIPTEN_KEEPALIVE int live_field_count() {
    return FieldCount;
}

// The start values of the live view: the start dialogue's defaults, texts in the language
// (1 German, 2 English). Returns the shared array of values.
EMSCRIPTEN_KEEPALIVE double* live_start(int language) {
    ResetExperimentUnit();
    InitExperiment();
    Language = static_cast<std::uint8_t>(language);
    base = Experiment.Answers;
    start = values = StartValuesFrom(base);
    return Shown();
}

EMSCRIPTEN_KEEPALIVE void live_set_language(int language) {
    Language = static_cast<std::uint8_t>(language);
}

// The page wrote values into the shared array: take them (switches, positions, focal length).
EMSCRIPTEN_KEEPALIVE double* live_take_shared() {
    const bool relativistic = shared[RelativisticField] != 0;
    LiveValues v = Read(shared.data());
    v.relativistic = values.relativistic;
    // What was asked of speed and vz is not in the array: a switch must not lose it.
    v.askedSpeed = values.askedSpeed;
    v.askedVz = values.askedVz;
    values = v;
    SetRelativistic(values, relativistic);
    return Shown();
}

// The start values, the run's words among them (as R does in the desktop live view).
EMSCRIPTEN_KEEPALIVE double* live_reset() {
    values = start;
    return Shown();
}

EMSCRIPTEN_KEEPALIVE double* live_set_speed(double speed) {
    SetSpeed(values, speed);
    return Shown();
}

EMSCRIPTEN_KEEPALIVE double* live_set_slider(int position) {
    SetSpeed(values, SliderSpeed(position, values.relativistic));
    return Shown();
}

EMSCRIPTEN_KEEPALIVE double* live_set_direction(double degrees) {
    SetDirection(values, degrees);
    return Shown();
}

EMSCRIPTEN_KEEPALIVE double* live_set_vz(double vz) {
    SetVz(values, vz);
    return Shown();
}

EMSCRIPTEN_KEEPALIVE double* live_step_speed(int up, int fine) {
    SetSpeed(values, SteppedSpeed(values.speed, up != 0, fine != 0, values.relativistic));
    return Shown();
}

// The free look turned to heading and pitch (degrees; wrapped and held as the desktop does).
EMSCRIPTEN_KEEPALIVE double* live_set_look(double heading, double pitch) {
    SetLook(values, heading, pitch);
    return Shown();
}

// The focal length that shows the given angle across the film; the values as they were for an
// angle the pictures cannot show (not above 0, or above MaxFieldOfView).
EMSCRIPTEN_KEEPALIVE double* live_set_field_of_view(double degrees) {
    if (degrees > 0 && degrees <= MaxFieldOfView) {
        values.focalLength = FocalLengthForView(degrees);
    }
    return Shown();
}

// A typed word for the first (1) or second (0) word; an empty text (nothing but blanks) gives
// the run's own word back. Returns the hint beside the field in the language when the text is
// refused (the word stays as it was), else an empty text.
EMSCRIPTEN_KEEPALIVE const char* live_set_word(int first, const char* text) {
    const std::string_view typed(text);
    const WordReading reading = typed.find_first_not_of(' ') == std::string_view::npos
                                    ? WordReading{}
                                    : ReadOwnWord(typed);
    overlay.clear();
    if (reading.Refusal != WordRefusal::None) {
        overlay = std::string(WordRefusalHint(reading.Refusal));
    } else {
        // The run's own word typed again leaves the own word empty, as in the desktop live
        // view: the run's words go on following the physics switch.
        const OwnWord own = reading.Word == RunWord(values.relativistic, first != 0) ? OwnWord{}
                                                                                 : reading.Word;
        (first != 0 ? values.firstWord : values.secondWord) = own;
    }
    return overlay.c_str();
}

// The text a word field shows (the run's word in capitals when no own word is set), or with
// own = 1 the own word alone (empty for the run's word): what a Worker is given to render.
EMSCRIPTEN_KEEPALIVE const char* live_word_text(int first, int own) {
    const OwnWord& word = first != 0 ? values.firstWord : values.secondWord;
    overlay = own != 0 ? (word.Letters.empty() ? std::string() : OwnWordText(word))
                       : WordFieldText(values, first != 0);
    return overlay.c_str();
}

EMSCRIPTEN_KEEPALIVE double* live_turn(double degrees) {
    SetDirection(values, values.direction + degrees);
    return Shown();
}

// The shown values made classical (0) or relativistic (1), for the pictures of a comparison;
// the shown values stay.
EMSCRIPTEN_KEEPALIVE double* live_variant(int relativistic) {
    LiveValues v = values;
    SetRelativistic(v, relativistic != 0);
    Write(v, variant);
    return variant.data();
}

// Rows first..last (0 at the top) of the picture of the values a (LiveField order) at
// width x height, as palette indices, width bytes a row.
EMSCRIPTEN_KEEPALIVE std::uint8_t* render_rows(const double* a, int width, int height, int first,
                                               int last) {
    const PictureSetup& setup = SetupFor(a, width, height);
    rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(last - first + 1));
    RenderRows(setup, first, last,
               PixelSink{rows.data() - static_cast<std::ptrdiff_t>(first) * width, width});
    return rows.data();
}

// The run's palette (colours with red in the low byte).
EMSCRIPTEN_KEEPALIVE std::uint32_t* run_palette(int grey) {
    palette = RunPaletteColours(grey != 0);
    return palette.data();
}

// The overlay lines of the picture of the values a, as the runs draw them: one line each,
// "baseline<TAB>text", the baseline in pixels below the picture's top for the given line height.
EMSCRIPTEN_KEEPALIVE const char* overlay_lines(const double* a, int lineHeight) {
    overlay.clear();
    for (const OverlayLine& line : OverlayLines(Read(a), lineHeight)) {
        overlay += std::to_string(line.baseline) + "\t" + line.text + "\n";
    }
    return overlay.c_str();
}

// A picture of palette indices as a GIF file with the run's palette; the file's bytes are then
// in engine_bytes (their number is returned, 0 when it could not be made).
EMSCRIPTEN_KEEPALIVE int gif_picture(int width, int height, const std::uint8_t* indices, int grey) {
    const bool written = WriteGifPicture(SnapshotFile, width, height, indices, TableOf(grey != 0));
    return written ? TakeFileBytes(SnapshotFile, true) : 0;
}

// The film of a recording: opened with the size and palette of the first frame; frames of
// another size are left out. 1 on success.
EMSCRIPTEN_KEEPALIVE int film_open(int width, int height, int grey) {
    film = std::make_unique<GifFilmWriter>();
    filmWidth = width;
    filmHeight = height;
    if (!film->Open(FilmFile, width, height, TableOf(grey != 0))) {
        film.reset();
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int film_add(int width, int height, const std::uint8_t* indices, int delayCs) {
    if (!film || width != filmWidth || height != filmHeight) {
        return 0;
    }
    return film->AddFrame(indices, width, delayCs) ? 1 : 0;
}

// Ends the film; returns the number of its bytes in engine_bytes (0 when it failed).
EMSCRIPTEN_KEEPALIVE int film_finish() {
    if (!film) {
        return 0;
    }
    const bool written = film->Finish();
    film.reset();
    return written ? TakeFileBytes(FilmFile, true) : 0;
}

// A typed number as the start dialogue reads it ("," as "."); NaN for a text it refuses.
EMSCRIPTEN_KEEPALIVE double parse_real(const char* text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    double value = 0;
    int position = 0;
    ParseReal(s, value, position);
    return position == 0 ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // extern "C"
