/*
 * Writes the SVG spacetime diagram of a one-picture run, right after its first picture is drawn. A
 * run whose answers are not a single picture is refused. When the run draws the measured picture,
 * the setup is rebuilt as the photograph. The probed pixel's story is added only when that pixel
 * lies inside the picture. The written file is reported on the given stream, and refusals and
 * failures go to standard error in the run's language.
 */
#include "apps/batch_diagram.h"

#include <fstream>
#include <iostream>

#include "experiment/picture_setup.h"
#include "experiment/pixel_probe.h"
#include "experiment/run_motion.h"
#include "experiment/state.h"
#include "experiment/stepping.h"
#include "kernel/console.h"
#include "live/diagram.h"
#include "live/model_diagram.h"

namespace relcam {

namespace {

// Any language number but 1 (German in the dialogue's first question) gives the English messages.
bool English() {
    return Language != 1;
}

}  // namespace

bool WriteRunDiagram(const DiagramRequest& request, const PixelProbeRequest& probe, int picture,
                     std::ostream& out) {
    // Nothing to do counts as success, so the caller's failure flag is left as it is: no
    // --diagram, or any picture after the first.
    if (!request.on || picture != 1) {
        return true;
    }
    const RunAnswers& answers = Experiment.Answers;
    if (!answers.SinglePicture) {
        std::cerr << (English() ? "relcam-batch: --diagram draws the diagram of a single "
                                  "picture's moment; this run has more than one picture, so "
                                  "no diagram is written.\n"
                                : "relcam-batch: --diagram zeichnet das Diagramm des Augenblicks "
                                  "eines einzelnen Bildes; dieser Lauf hat mehr als ein Bild, "
                                  "darum wird kein Diagramm geschrieben.\n");
        // A refusal returns false like a failed write, so the caller turns it into exit status 3.
        return false;
    }
    // The photograph's light, also when the run draws the measured picture.
    PictureSetup setup = PictureInProgressSetup();
    // The setup is remade from a copy of the answers with Measured cleared, at that copy's first
    // moment, keeping the film and size of the picture in progress; Experiment.Answers itself is
    // not changed.
    if (setup.Measured) {
        RunAnswers photograph = answers;
        photograph.Measured = false;
        setup = MakePictureSetup(photograph, FirstMoment(photograph), setup.Film, setup.Width,
                                 setup.Height);
    }
    PixelStory story;
    // A probe outside the picture is left out of the diagram without a message here;
    // TellProbedPixel reports it on standard error.
    const bool probed = probe.on && probe.column < setup.Width && probe.row < setup.Height;
    if (probed) {
        story = ProbePixel(setup, probe.column, probe.row);
    }
    // The language is passed as the dialogue numbers it: 2 for English, 1 for German.
    const Diagram diagram =
        MakeDiagram(setup, English() ? 2 : 1, DiagramFrame::Camera, probed ? &story : nullptr);
    const std::string svg = DiagramSvg(DrawDiagram(diagram, DiagramFileWidth, DiagramFileHeight));
    // An existing file of that name is replaced; the check after close catches a file that could
    // not be opened as well as a failed write.
    std::ofstream file(request.file, std::ios::binary | std::ios::trunc);
    file << svg;
    file.close();
    if (!file) {
        std::cerr << (English() ? "relcam-batch: could not write the diagram "
                                : "relcam-batch: das Diagramm konnte nicht geschrieben werden: ")
                  << request.file << "\n";
        return false;
    }
    out << "diagram:  " << request.file << "\n";
    out.flush();
    return true;
}

}  // namespace relcam
