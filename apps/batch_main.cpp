// relcam-batch: the experiment without a window. The answers come from standard input, one line
// per question (the language question first); every picture is saved into the current folder
// exactly as the window draws it, its lines in real fonts on an off-screen image.
#include <QGuiApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "apps/batch_diagram.h"
#include "apps/batch_platform.h"
#include "apps/batch_probe.h"
#include "experiment/own_words.h"
#include "experiment/picture_files.h"
#include "experiment/sequence_film.h"
#include "experiment/startup.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "experiment/stepping.h"
#include "kernel/console.h"
#include "kernel/gif_film.h"
#include "kernel/palette.h"
#include "kernel/picture_kind.h"
#include "kernel/platform.h"
#include "window/image_surface.h"
#include "window/picture_formats.h"

namespace {

using namespace relcam;

// The size the platform reports as the drawing area unless --area gives another.
constexpr int DefaultAreaWidth = 1280, DefaultAreaHeight = 700;
constexpr int DefaultMaxPictures = 1000;
// The off-screen screen is never smaller than this, even for a smaller --area.
constexpr int MinScreenWidth = 1280, MinScreenHeight = 1024;
// The largest drawing area taken: an 8K screen. The off-screen image alone is 4 bytes a pixel
// (130 MB here), and a single large picture fills the whole area.
constexpr int MaxAreaWidth = 7680, MaxAreaHeight = 4320;
// The key code ESC has in the key buffer; RunOnce adds it on Ctrl+C so the run ends as it does on
// ESC.
constexpr char EscapeKey = 27;

// Exit statuses.
constexpr int ExitOk = 0, ExitUsage = 1, ExitInputEnded = 2, ExitWriteFailed = 3;

// Printed on standard output for --help, and on standard error after an unknown option or a
// missing value.
const char* const Usage =
    R"(Usage: relcam-batch [--area WIDTHxHEIGHT] [--max-pictures N] [--threads N]
                    [--film] [--film-delay CS] [--exact] [--measured]
                    [--probe X,Y] [--diagram FILE.svg]
                    [--words FIRST SECOND] [--help]

Runs the relativistic camera experiment without a window. Standard input holds one
line per question, in the order the program asks them: first the language
("1" German, "2" English), then the questions of the start dialogue. A line is
what you would type into the window's dialog; an empty line accepts the offered
default (as Enter does). Every question is printed with the answer used, and
so is the file of the information page shown after the language question.

When a run has ended, further input starts the next run (as Start does in the
window), with the previous answers as defaults; the picture numbering goes on.
The pictures are drawn exactly as in the window and saved into the current
folder (WoRW0000.gif ... or the name typed for a single large picture); each
saved file is printed, and so is a file that could not be written.

Options:
  --area WIDTHxHEIGHT  size of the drawing area in pixels (default 1280x700,
                       a maximised window's client area less the status bar),
                       at most what a screen holds: 7680x4320 (8K)
  --max-pictures N     end a run cleanly after N pictures (default 1000), a
                       bound for a long sequence
  --threads N          render each picture on N threads (default: one per
                       core); the files are the same for every N
  --film               also write each run's sequence as one animated GIF that
                       loops, named after its first and last picture
                       (WoKK0000-0035.gif): the saved pictures in order, a
                       picture that could not be saved left out and reported
  --film-delay CS      with --film: how long the film shows each picture, in
                       hundredths of a second (default 10, 10 pictures a second;
                       1 to 65535); the last picture stays twice as long
  --exact              draw relativistic pictures exact in every direction of
                       motion (the words' rest frame reached by the Lorentz
                       boost) instead of the runs' model, which contracts each
                       axis by the Lorentz factor of its own velocity component
  --measured           draw the measured picture instead of the photograph:
                       the words where rulers and clocks at rest with the camera
                       find them at the picture's moment, seen as if light took
                       no time (contracted, not turned; no Doppler shift, no
                       brightening); with --exact contracted along the velocity
  --probe X,Y          after each picture print the story of its pixel X,Y
                       (from 0 at the top left corner) as one line of JSON:
                       what it sees, when and where its light left, where that
                       point is now, aberration, Doppler factor, wavelengths and
                       brightness (SI units, the camera's frame, the camera at
                       the origin, the picture at the time 0, c = 3e8 m/s)
  --diagram FILE.svg   for a run of a single picture: write the spacetime
                       diagram of its moment as SVG (ct up, the place along the
                       motion across, in the camera's frame): the worldlines of
                       camera and words, the picture's past light cone and where
                       it meets the words; with --probe also that pixel's light.
                       A run of more pictures is refused (exit status 3)
  --words FIRST SECOND draw these two words instead of the runs' own: letters
                       A to Z (lower case as upper case, umlauts as AE, OE,
                       UE and ß as SS), 2 to 11 each; one blank or hyphen
                       inside marks where the word splits into its two parts
                       (e.g. --words "ANNA" "MAX-MUSTER")
  --help               show this text

A single large picture is written in the kind its name ends in: .gif, .png or
.bmp; any other name gets .gif. A name that is taken is not offered; a typed
name that is taken is replaced only after the question "Replace it (y/n) ?" is
answered with y (the next input line).

Ctrl+C (SIGINT) during a run ends the run after the current row, as ESC does
in the window.

Exit status:
  0  the input ended between runs and every file was written
  1  a bad option (nothing is run)
  2  the input ended in the middle of a dialogue (the window's cancel button)
  3  a picture, film or diagram could not be written (the others still
     are), or a diagram was asked of a run of more pictures; this status wins
     over 2
)";

// Filled by ParseOptions. main copies exact, measured and the two words into the experiment's
// answers before the first run; the other fields shape every run.
struct Options {
    int width = DefaultAreaWidth, height = DefaultAreaHeight;
    int maxPictures = DefaultMaxPictures;
    int threads = 0;  // 0: one per core
    bool film = false;
    int filmDelay = DefaultFilmDelayCs;
    // Set only by --film-delay, so that a delay given without --film can be refused once all
    // options are read.
    bool filmDelayGiven = false;
    bool exact = false;
    bool measured = false;
    PixelProbeRequest probe;
    DiagramRequest diagram;
    OwnWord firstWord, secondWord;  // no letters: the runs' own words
};

// Accepts 1 to 7 decimal digits only, so std::stoi never overflows; signs and blanks fail the
// digit test, and "0" or "000" parse but return false. On false, value may already hold the parsed
// 0, which does no harm because ParseOptions then exits.
bool ParsePositive(std::string_view text, int& value) {
    if (text.empty() || text.size() > 7 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    value = std::stoi(std::string(text));
    return value > 0;
}

// Returns -1 when the program should go on, otherwise its exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    // An option with a value takes the next argument through ++i. When no argument follows, the
    // option falls through to the unknown-option message: "--threads" as the last argument ends
    // with status 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return ExitOk;
        }
        // "1920x1080" splits at the first 'x' into 1920 and 1080. "1920x" fails on the empty
        // height, and "19x10x80" fails because "10x80" is not all digits.
        if (arg == "--area" && hasValue) {
            const std::string_view value = argv[++i];
            const std::size_t x = value.find('x');
            if (x == std::string_view::npos || !ParsePositive(value.substr(0, x), options.width) ||
                !ParsePositive(value.substr(x + 1), options.height)) {
                std::cerr << "relcam-batch: --area needs WIDTHxHEIGHT, e.g. 1280x700\n";
                return ExitUsage;
            }
            // Checked only after parsing, so width and height may hold the refused values; the
            // program exits with status 1 anyway.
            if (options.width > MaxAreaWidth || options.height > MaxAreaHeight) {
                std::cerr << "relcam-batch: --area " << value
                          << " is larger than a screen holds; the largest drawing area is "
                          << MaxAreaWidth << "x" << MaxAreaHeight << " (8K)\n";
                return ExitUsage;
            }
            continue;
        }
        if (arg == "--max-pictures" && hasValue) {
            if (!ParsePositive(argv[++i], options.maxPictures)) {
                std::cerr << "relcam-batch: --max-pictures needs a positive number\n";
                return ExitUsage;
            }
            continue;
        }
        if (arg == "--threads" && hasValue) {
            if (!ParsePositive(argv[++i], options.threads)) {
                std::cerr << "relcam-batch: --threads needs a positive number\n";
                return ExitUsage;
            }
            continue;
        }
        if (arg == "--film") {
            options.film = true;
            continue;
        }
        if (arg == "--exact") {
            options.exact = true;
            continue;
        }
        if (arg == "--measured") {
            options.measured = true;
            continue;
        }
        if (arg == "--probe" && hasValue) {
            if (!ReadProbePixel(argv[++i], options.probe)) {
                std::cerr << "relcam-batch: --probe needs a pixel X,Y (from 0 at the picture's "
                             "top left corner), e.g. 272,176\n";
                return ExitUsage;
            }
            continue;
        }
        if (arg == "--diagram" && hasValue) {
            // The name is taken as given; whether the file can be written shows only after the
            // run's first picture.
            options.diagram = {true, argv[++i]};
            continue;
        }
        // Needs two following arguments; with only one left, it falls through to the
        // unknown-option message.
        if (arg == "--words" && i + 2 < argc) {
            // Each word is read and checked in turn; the first refused word ends the program
            // before the second is looked at.
            for (OwnWord* word : {&options.firstWord, &options.secondWord}) {
                const std::string_view text = argv[++i];
                const WordReading reading = ReadOwnWord(text);
                if (reading.Refusal != WordRefusal::None) {
                    // The hint as the field shows it, without its framing blanks, in English
                    // as the other messages here: no language is chosen before the dialogue.
                    Language = 2;
                    std::string_view hint = WordRefusalHint(reading.Refusal);
                    // Removes the leading blanks; for an all-blank hint find_first_not_of gives
                    // npos, and the min with the size removes all of it.
                    hint.remove_prefix(std::min(hint.find_first_not_of(' '), hint.size()));
                    // Removes the trailing blanks: for "abc  " find_last_not_of gives 2, so 5 - 3
                    // = 2 characters go. For an empty hint npos + 1 wraps to 0, and nothing is
                    // removed.
                    hint.remove_suffix(hint.size() - (hint.find_last_not_of(' ') + 1));
                    std::cerr << "relcam-batch: --words \"" << text << "\": " << hint << "\n";
                    return ExitUsage;
                }
                *word = reading.Word;
            }
            continue;
        }
        // Bounded to 1 to MaxFilmDelayCs; seven digits would allow far larger numbers, which the
        // upper bound refuses.
        if (arg == "--film-delay" && hasValue) {
            if (!ParsePositive(argv[++i], options.filmDelay) ||
                options.filmDelay > MaxFilmDelayCs) {
                std::cerr
                    << "relcam-batch: --film-delay needs hundredths of a second, 1 to 65535\n";
                return ExitUsage;
            }
            options.filmDelayGiven = true;
            continue;
        }
        std::cerr << "relcam-batch: unknown option or missing value: " << arg << "\n\n" << Usage;
        return ExitUsage;
    }
    // A delay alone would be taken and do nothing: no film is written without --film.
    if (options.filmDelayGiven && !options.film) {
        std::cerr << "relcam-batch: --film-delay sets the speed of the film that --film writes; "
                     "give --film as well\n";
        return ExitUsage;
    }
    return -1;
}

// Set only by the SIGINT handler, and read and reset by RunOnce; a volatile sig_atomic_t is what a
// signal handler may set.
volatile std::sig_atomic_t interruptRequested = 0;

// Only sets the flag; the ESC key is added later by the stepping loop, outside the handler.
extern "C" void OnInterrupt(int) {
    interruptRequested = 1;
}

// Whether any picture or film of this program's runs could not be written.
bool writeFailed = false;

// Three outcomes: not tried (a single small picture, not saved), saved, or failed. Only a failure
// is also written to standard error and sets writeFailed, which makes main return status 3.
void ReportPicture(const PictureFileResult& picture, std::ostream& out) {
    if (!picture.tried) {
        out << "picture:  " << picture.name << " (a single small picture is not saved)\n";
    } else if (picture.saved) {
        out << "saved:    " << picture.name << "\n";
    } else {
        out << "failed:   could not write " << picture.name << "\n";
        std::cerr << "relcam-batch: could not write " << picture.name << "\n";
        writeFailed = true;
    }
}

// The pictures whose files are written by now, in order.
void ReportWrittenPictures(std::ostream& out) {
    // Every result TakeReportedPictures returns is printed in its order; the stream is flushed
    // only when something was printed.
    const std::vector<PictureFileResult> written = TakeReportedPictures();
    for (const PictureFileResult& picture : written) {
        ReportPicture(picture, out);
    }
    if (!written.empty()) {
        out.flush();
    }
}

// One run: the start dialogue, then one step per row until the run ends.
void RunOnce(int maxPictures, std::ostream& out, const PixelProbeRequest& probe = {},
             const DiagramRequest& diagram = {}) {
    // The start dialogue runs with StepEnabled off; only the stepping loop below runs with it on.
    StepEnabled = false;
    StartProcedure();
    StepEnabled = true;

    // The handler is installed only for the stepping loop. During the dialogue and between runs
    // SIGINT keeps its default action and ends the program.
    std::signal(SIGINT, OnInterrupt);
    // A change of the run's frame number counts one new picture. pictures starts at 0 for every
    // run, while the numbering of the files goes on across runs.
    int frame = Experiment.Run.FrameNumber, pictures = 0;
    bool bounded = false;
    while (Running) {
        // The flag is cleared before the key is added, so one Ctrl+C adds one ESC.
        if (interruptRequested) {
            interruptRequested = 0;
            AddKey(EscapeKey);
        }
        StepProcedure();
        if (Experiment.Run.FrameNumber != frame) {
            frame = Experiment.Run.FrameNumber;
            ++pictures;
            TellProbedPixel(probe, out);
            // WriteRunDiagram is called before the old flag is looked at, so it is called for
            // every picture; it acts only for picture 1. A refusal or failure sets writeFailed,
            // and nothing clears it again.
            writeFailed = !WriteRunDiagram(diagram, probe, pictures, out) || writeFailed;
        }
        // The bound ends a run between pictures only.
        if (Running && pictures >= maxPictures &&
            Experiment.Run.CurrentRow == Experiment.Run.PicTop) {
            // Clearing Running ends the loop after this step. The run's files are finished and the
            // status panels cleared here, and bounded selects the --max-pictures message below.
            Running = false;
            FinishRunFiles();
            StatusLeft.clear();
            StatusRight.clear();
            bounded = true;
        }
        // Reported after every step, so a file shows up as soon as its result is available, not
        // only at the end of the run.
        ReportWrittenPictures(out);
    }
    // Once more after the loop, for the results of the last step.
    ReportWrittenPictures(out);
    // Restoring the default action, clearing the flag and emptying the key buffer keep an ESC left
    // over from Ctrl+C from stopping the next run.
    std::signal(SIGINT, SIG_DFL);
    interruptRequested = 0;
    KeyBuffer.clear();
    // An aborted run is reported as interrupted, with the left status text as the run left it,
    // even when the bound was also reached.
    if (Experiment.Run.Aborted) {
        out << "stopped:  \"" << StatusLeft << "\" (interrupted)\n";
    } else if (bounded) {
        out << "stopped:  after " << pictures << (pictures == 1 ? " picture" : " pictures")
            << " (--max-pictures " << maxPictures << ")\n";
    } else {
        out << "run ended after " << pictures << (pictures == 1 ? " picture\n" : " pictures\n");
    }
    out.flush();
}

// The film of the run just ended, when it was a sequence with at least two saved pictures.
void WriteRunFilm(int delayCs, std::ostream& out) {
    // When no film can be made, the message appears only if the last sequence recorded any
    // pictures; a run that recorded none prints nothing here.
    if (!SequenceFilmReady()) {
        if (!LastSequence.pictures.empty()) {
            out << "film:     none (fewer than two saved pictures)\n";
        }
        return;
    }
    const std::string name = SequenceFilmName(LastSequence);
    // Pictures that cannot be read back are listed as left out, and the film is still written from
    // the rest; only a film that could not be written sets writeFailed.
    const FilmResult result = WriteSequenceFilm(LastSequence, name, delayCs);
    for (const std::string& picture : result.leftOut) {
        out << "left out: " << picture << " (not saved, or no longer readable)\n";
    }
    if (result.outcome == FilmResult::Outcome::Written) {
        out << "film:     " << name << " (" << result.frames << " pictures)\n";
    } else {
        out << "failed:   could not write the film " << name << "\n";
        std::cerr << "relcam-batch: could not write the film " << name << "\n";
        writeFailed = true;
    }
    out.flush();
}

// The handler Qt had before; DropSessionWarnings passes every other message on to it.
QtMessageHandler previousMessageHandler = nullptr;

// Only warnings whose text starts with the XDG_RUNTIME_DIR notice are dropped. The handler is
// installed before QGuiApplication is made, so warnings from its creation already pass through
// here.
void DropSessionWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg &&
        text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    if (previousMessageHandler != nullptr) {
        previousMessageHandler(type, context, text);
    }
}

}  // namespace

// The steps run in this order: options first, so a usage error needs no Qt; the platform variable
// and message handler before the application object; the canvas, surface and platform before
// StartExperimentIn; EndExperiment while the canvas still points at the surface.
int main(int argc, char** argv) {
    Options options;
    // ParseOptions gives -1 to go on, 0 after --help and 1 for a bad option, so any status of 0 or
    // more ends the program at once.
    if (const int status = ParseOptions(argc, argv, options); status >= 0) {
        return status;
    }
    // Offscreen rendering unless the environment already names a platform; it must be set before
    // QGuiApplication is constructed to take effect.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Qt warns on its error channel when it finds no runtime folder for a session; a program
    // without a session has none, and the warning would only confuse a reader of its output.
    previousMessageHandler = qInstallMessageHandler(DropSessionWarnings);
    QGuiApplication application(argc, argv);
    // The same picture file writer as the window program installs.
    SetImageFileWriter(WriteIndexedPicture);
    // The rows of a picture do not depend on each other: every core can take some.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0 when the count is unknown; std::max with 1 keeps at least
    // one render thread.
    SetRenderThreads(options.threads > 0 ? options.threads : std::max(cores, 1));
    // Nobody sees the off-screen image: it needs the rows the overlay lines are read back with.
    SetCanvasSeen(false);
    // Each picture's file is compressed and written while the next picture renders.
    WritePictureFilesAside(true);
    KeepReportedPictures(true);

    // The window's picture layer: screen-sized, with the window's font and its text metrics.
    ScreenWidth = std::max(options.width, MinScreenWidth);
    ScreenHeight = std::max(options.height, MinScreenHeight);
    // Lives on main's stack to the end; DrawingCanvas is set back to null before the surface is
    // destroyed.
    ImageSurface surface(ScreenWidth, ScreenHeight);
    DrawingCanvas = &surface;
    surface.SetFont(FontSpec{"Courier New", 13, false});
    surface.SetFontColour(0);

    // Answers come from standard input, and every question, hint and page is printed on standard
    // output.
    BatchPlatform platform(std::cin, std::cout, options.width, options.height);
    PrepareExperimentStart();
    // Set between PrepareExperimentStart and StartExperimentIn, as the answers the first run
    // starts from.
    Experiment.Answers.Exact = options.exact;
    Experiment.Answers.Measured = options.measured;
    Experiment.Answers.FirstWord = options.firstWord;
    Experiment.Answers.SecondWord = options.secondWord;
    StartExperimentIn(platform);

    int status = ExitOk;
    try {
        StepProcedure();  // no run yet: the language question and the information page
        // A new run starts only while input remains; input that ends between runs leaves the loop
        // with status 0.
        while (platform.MoreInput()) {
            RunOnce(options.maxPictures, std::cout, options.probe, options.diagram);
            if (options.film) {
                WriteRunFilm(options.filmDelay, std::cout);
            }
        }
    } catch (const InputEnded& ended) {
        // Standard output is flushed first, so the error comes after everything already printed
        // when both streams go to one place.
        std::cout.flush();
        std::cerr << "relcam-batch: the input ended in the middle of a dialogue, at the question \""
                  << ended.prompt << "\"; nothing more is drawn.\n";
        status = ExitInputEnded;
    }
    // Reached on both paths, after a clean end of input as well as after InputEnded.
    EndExperiment();
    DrawingCanvas = nullptr;
    // A failed write wins: status 3 replaces both 0 and 2.
    return writeFailed ? ExitWriteFailed : status;
}
