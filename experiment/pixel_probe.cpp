#include "experiment/pixel_probe.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "experiment/renderer.h"
#include "experiment/scene.h"
#include "geometry/packet_cast.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

// One ray, as the row kernel's lanes hold it: every step below is the kernel's operation on the
// same operands in the same order (packet_rows.cpp), so the ray is the pixel's to the last bit.
struct Ray {
    double X = 0, Y = 0, Z = 0;
    bool Ok = false;
};

void Normalize(Ray& r) {
    const double length = std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
    if (length > 0) {
        r.X = r.X / length;
        r.Y = r.Y / length;
        r.Z = r.Z / length;
    }
}

// The light reaching the pixel, travelling along the camera's turned ray (PixelRays,
// AllAroundRays).
Ray CameraRay(const PictureSetup& s, int column, int row) {
    Ray ray;
    if (s.AllAround) {
        const TVector d = AllAroundRay(s, column, row);
        ray = Ray{d.X, d.Y, d.Z, true};
    } else {
        const double u = static_cast<double>(column) / s.Film.scaleX + s.Film.left;
        const double w = static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
        ray = Ray{s.FocalLength, -u, -w, false};
        ray.Ok = std::sqrt(ray.X * ray.X + ray.Y * ray.Y + ray.Z * ray.Z) != 0;
        Normalize(ray);
    }
    if (s.TurnCamera) {
        const auto& m = s.CameraTurn.m;
        ray = Ray{m[0][0] * ray.X + m[0][1] * ray.Y + m[0][2] * ray.Z,
                  m[1][0] * ray.X + m[1][1] * ray.Y + m[1][2] * ray.Z,
                  m[2][0] * ray.X + m[2][1] * ray.Y + m[2][2] * ray.Z, ray.Ok};
    }
    return ray;
}

// The light's speed along the ray relative to a body moving with `velocity` (RestFrameOf): 1,
// or for a classical moving camera the root of |s d - v| = 1 (the smaller for the second image).
// Ok only where there is one.
bool LightSpeedAlong(const Ray& ray, const TVector& velocity, bool cameraMoves, bool relativistic,
                     bool smallerRoot, double& speed) {
    speed = 1.0;
    if (!(cameraMoves && !relativistic)) {
        return true;
    }
    const double p = -2 * (velocity.X * ray.X + velocity.Y * ray.Y + velocity.Z * ray.Z);
    const double q = velocity.Length * velocity.Length - 1.0 * 1.0;
    const double half = p * 0.5, minusHalf = -p * 0.5;
    const double discriminant = half * half - q;
    const double w = std::sqrt(discriminant);
    const double plus = minusHalf + w, minus = minusHalf - w;
    double root1 = plus < minus ? plus : minus, root2 = plus < minus ? minus : plus;
    if (discriminant == 0) {
        root1 = root2 = minusHalf;
    }
    speed = smallerRoot ? root1 : root2;
    return discriminant >= 0;
}

// The ray relative to a body moving with `velocity` (RestFrameOf).
Ray RestFrameOf(const Ray& ray, const TVector& velocity, bool cameraMoves, bool relativistic,
                bool smallerRoot) {
    double speed = 1;
    const bool light =
        LightSpeedAlong(ray, velocity, cameraMoves, relativistic, smallerRoot, speed);
    Ray rest;
    rest.Ok = ray.Ok && light;
    rest.X = ray.X * speed - velocity.X;
    rest.Y = ray.Y * speed - velocity.Y;
    rest.Z = ray.Z * speed - velocity.Z;
    Normalize(rest);
    return rest;
}

// The ray in the words' rest frame (BoostedRays, RestRays).
Ray WordsRay(const PictureSetup& s, const Ray& ray, bool smallerRoot) {
    if (s.Exact) {
        const TVector& v = s.Velocity;
        const double along = ray.X * v.X + ray.Y * v.Y + ray.Z * v.Z;
        const double k = along * (s.Gamma * s.Gamma / (1 + s.Gamma)) - s.BoostTime;
        Ray rest{ray.X + k * v.X, ray.Y + k * v.Y, ray.Z + k * v.Z, ray.Ok};
        Normalize(rest);
        return rest;
    }
    if (s.Velocity.Length == 0) {
        return ray;
    }
    return RestFrameOf(ray, s.Velocity, s.CameraMoves, s.Relativistic, smallerRoot);
}

// What one pass of the ray meets: the nearer word (its letter), else the floor (CastAtWords,
// CastAtFloor).
struct Sight {
    int Word = 0, Letter = -1;  // Word 0: none
    double Distance = 0;        // of the word's point from the pinhole, in the words' frame
    std::int32_t Colour = 0;    // the word's (its offset added) or the floor's
    bool Floor = false;
    TVector FloorPoint{};
    double CellX = 0, CellY = 0;
};

// The ray as the first lane of a packet whose other lanes carry none.
PacketRays OneLane(const Ray& r) {
    PacketRays rays{Splat(r.X), Splat(r.Y), Splat(r.Z), NoLanes()};
    rays.Ok[0] = r.Ok ? -1 : 0;
    return rays;
}

// The word's hit along the ray, with the boxes of `candidates` (the packet cast's own).
bool CastWord(const PacketRays& rays, const WordAccelerator& word, BoxSet candidates,
              double& distance, std::int32_t& colour) {
    const PacketHits hit = CastPacketAtWord(rays, SlopesOfRays(rays), word, candidates);
    distance = hit.Distance[0];
    colour = static_cast<std::int32_t>(hit.Colour[0]);
    return hit.Found[0] != 0;
}

void SeeWords(const PictureSetup& s, const Ray& rest, Sight& sight) {
    const PacketRays rays = OneLane(rest);
    double first = 0, second = 0;
    std::int32_t colour1 = 0, colour2 = 0;
    const bool met1 = CastWord(rays, s.Word1, AllBoxes, first, colour1);
    const bool met2 = CastWord(rays, s.Word2, AllBoxes, second, colour2);
    if (!met1 && !met2) {
        return;
    }
    // The nearer word, at equal distance the first.
    const bool secondWins = met2 && (!met1 || first > second);
    const WordAccelerator& word = secondWins ? s.Word2 : s.Word1;
    sight.Word = secondWins ? 2 : 1;
    sight.Distance = secondWins ? second : first;
    sight.Colour = secondWins ? colour2 + s.SecondWordOffset : colour1;
    // The letter: the first whose boxes alone give the word's hit (within a part the earlier box
    // wins a tie, and its letter comes first).
    constexpr BoxSet LetterBoxes = (BoxSet{1} << MaxLetterBoxes) - 1;
    for (int letter = 0; letter < MaxWordLetters; ++letter) {
        double distance;
        std::int32_t colour;
        if (CastWord(rays, word, LetterBoxes << (MaxLetterBoxes * letter), distance, colour) &&
            distance == sight.Distance) {
            sight.Letter = letter;
            break;
        }
    }
}

// q - 2 floor(q / 2) (Parity).
double Parity(double q) {
    return q - 2 * std::floor(q * 0.5);
}

void SeeFloor(const PictureSetup& s, const Ray& ray, Sight& sight) {
    const PinholeFace& face = s.FloorFace;
    if (!s.FloorSeen || !ray.Ok) {
        return;
    }
    const double along = ray.X * face.NX + ray.Y * face.NY + ray.Z * face.NZ;
    const double t = -face.Offset / along;
    const double x = 0.0 + ray.X * t, y = 0.0 + ray.Y * t, z = 0.0 + ray.Z * t;
    const double qx = x - face.CX, qy = y - face.CY, qz = z - face.CZ;
    const double u = qx * face.UX + qy * face.UY + qz * face.UZ;
    const double v = qx * face.VX + qy * face.VY + qz * face.VZ;
    if (!(along > 0 && t < 0 && std::fabs(u) <= face.HalfU && std::fabs(v) <= face.HalfV)) {
        return;
    }
    sight.Floor = true;
    sight.FloorPoint = MakeVector(x, y, z);
    sight.CellX = std::floor(std::fabs((x - s.OriginX - s.ShiftX) / s.CellX));
    sight.CellY = std::floor(std::fabs((y - s.OriginY - s.ShiftY) / s.CellY));
    std::int32_t colour =
        Parity(sight.CellX) + Parity(sight.CellY) == 1 ? s.FloorMarkColour : face.Colour;
    if (s.FloorMarks) {
        if (std::fabs(x - s.SceneX) < s.MarkLineHalfWidth ||
            std::fabs(x - s.SceneX + s.WordSpacing) < s.MarkLineHalfWidth) {
            colour = FloorLineColour;
        }
        if (std::fabs(x) / s.LetterDepth < 0.15 && std::fabs(y) / (s.LetterWidth / 5) < 0.15) {
            colour = CameraMarkColour;
        }
    }
    sight.Colour = colour;
}

// Whether the floor shares the words' rest frame (it moves with them when the camera moves).
bool FloorMovesWithWords(const PictureSetup& s) {
    return s.CameraMoves && s.Velocity.Length != 0;
}

// One pass: the words along the rest ray, else the floor along its own.
Sight See(const PictureSetup& s, const Ray& camera, bool smallerRoot) {
    Sight sight;
    const Ray rest = WordsRay(s, camera, smallerRoot);
    SeeWords(s, rest, sight);
    if (sight.Word == 0) {
        if (FloorMovesWithWords(s) || smallerRoot) {
            SeeFloor(s, rest, sight);
        } else {
            SeeFloor(s, RestFrameOf(camera, TVector{}, s.CameraMoves, s.Relativistic, false),
                     sight);
        }
    }
    return sight;
}

// The colour of a pass before the Doppler step (SeenColour): grey levels brightened where the
// light comes from something moving relative to the camera.
std::int32_t SeenColour(const PictureSetup& s, const Ray& camera, const Sight& sight) {
    const std::int32_t colour = sight.Word != 0 ? sight.Colour : sight.Floor ? sight.Colour : 0;
    if (s.GreyScale && (sight.Word != 0 || (sight.Floor && s.CameraMoves))) {
        return ScaledByIntensity(s, colour, camera.X, camera.Y, camera.Z);
    }
    return colour;
}

// The ratio of seen to emitted wavelength along the camera's ray, as the Doppler step takes it
// (with the picture's own Lorentz factor also where the run's Doppler switch is off).
double WavelengthRatio(const PictureSetup& s, const Ray& camera) {
    const TVector& v = s.Velocity;
    const double along = camera.X * v.X + camera.Y * v.Y + camera.Z * v.Z;
    if (s.Relativistic) {
        return (1 - along) / std::sqrt(1.0 - s.Beta * s.Beta);
    }
    return s.CameraMoves ? 1 / (1 + along) : 1 - along;
}

// The pixel's palette index from its passes (ColoursOf).
std::int32_t PixelColour(const PictureSetup& s, const Ray& camera, const Sight& sight,
                         const Sight* far) {
    std::int32_t colour = SeenColour(s, camera, sight);
    if (far != nullptr && sight.Word == 0) {
        const std::int32_t second = SeenColour(s, camera, *far);
        if (far->Word != 0) {
            colour = second;
        } else if (colour != 0 && second != 0) {
            colour = (colour + second) % 256;
        } else if (colour == 0) {
            colour = second;
        }
    }
    if (s.Doppler) {
        const TVector& v = s.Velocity;
        const double along = camera.X * v.X + camera.Y * v.Y + camera.Z * v.Z;
        const double ratio = s.Relativistic  ? (1 - along) / s.InverseGamma
                             : s.CameraMoves ? 1 / (1 + along)
                                             : 1 - along;
        colour = IntensityToColour(s, colour, ratio);
    }
    return colour < 0 ? 0 : colour > 255 ? 255 : colour;
}

TVector Scaled(const TVector& a, double k) {
    return MakeVector(a.X * k, a.Y * k, a.Z * k);
}
TVector Unit(const TVector& a) {
    TVector u = a;
    NormalizeVector(u);
    return u;
}

// Where the story's point is and where its light came from. `point` is where the pass met it,
// in the frame where the scene was cast (the words' rest frame of an exact picture, else the
// camera's at the time 0), `castAlong` the pass's ray there; `moving` whether it rests in the
// words' frame (else in the camera's).
void TellPlaces(const PictureSetup& s, const Ray& camera, const TVector& point, bool moving,
                bool smallerRoot, PixelStory& story) {
    const TVector v = moving ? s.Velocity : TVector{};
    const double beta = v.Length;
    story.LightTravels = !s.Measured;
    if (s.Exact && moving) {
        // The event (t', x') = (-|x'|, x') in the words' frame W, which moves with v relative to
        // the camera's C: in C, t = gamma (t' + v.x') and x = x' + (gamma - 1) (x'.n) n + gamma v
        // t'. The measured picture's point lies at C's time 0: x = x' + (1/gamma - 1) (x'.n) n.
        story.RestPoint = point;
        const TVector n = Unit(v);
        const double gamma = 1 / std::sqrt(1 - beta * beta);
        const double across = DotProduct(point, n);
        if (s.Measured) {
            story.NowAt = AddVectors(point, Scaled(n, (1 / gamma - 1) * across));
            story.EmittedFrom = story.NowAt;
            story.EmittedAt = 0;
        } else {
            const double tW = -point.Length;
            const double t = gamma * (tW + DotProduct(v, point));
            story.EmittedFrom = AddVectors(AddVectors(point, Scaled(n, (gamma - 1) * across)),
                                           Scaled(v, gamma * tW));
            story.EmittedAt = t;
            story.NowAt = SubtractVectors(story.EmittedFrom, Scaled(v, t));
        }
    } else {
        // The scene as cast is where it is at the time 0. Light left it at -t from x - t v and
        // travelled along its speed s times d: x - t v + t s d = 0, so t = |x| / |s d - v|.
        story.NowAt = point;
        double speed = 1;
        LightSpeedAlong(camera, v, s.CameraMoves, s.Relativistic, smallerRoot, speed);
        const TVector towards =
            MakeVector(camera.X * speed - v.X, camera.Y * speed - v.Y, camera.Z * speed - v.Z);
        const double t = s.Measured || !(towards.Length > 0) ? 0 : point.Length / towards.Length;
        story.EmittedAt = t > 0 ? -t : 0;
        story.EmittedFrom = SubtractVectors(point, Scaled(v, t));
        // Its place in the words' frame (origin at the pinhole at the time 0): the runs' model
        // stretches each axis back by the Lorentz factor of the velocity's component along it.
        story.RestPoint = point;
        if (moving && s.Relativistic) {
            story.RestPoint =
                MakeVector(point.X / std::sqrt(1 - v.X * v.X), point.Y / std::sqrt(1 - v.Y * v.Y),
                           point.Z / std::sqrt(1 - v.Z * v.Z));
        }
    }
    story.EmittedAt /= LightSpeed;
}

}  // namespace

PixelStory ProbePixel(const PictureSetup& s, int column, int row) {
    PixelStory story;
    story.Column = column;
    story.Row = row;
    const Ray camera = CameraRay(s, column, row);
    story.SeenDirection = MakeVector(-camera.X, -camera.Y, -camera.Z);

    const Sight first = See(s, camera, false);
    Sight far;
    if (s.SecondImage && first.Word == 0) {
        far = See(s, camera, true);
    }
    story.Colour = PixelColour(s, camera, first, s.SecondImage ? &far : nullptr);
    // The image told: a word seen in the first pass, else one of the second image, else the floor
    // of the first pass, else that of the second.
    const bool fromFar = s.SecondImage && first.Word == 0 && (far.Word != 0 || !first.Floor);
    const Sight& sight = fromFar ? far : first;
    if (sight.Word == 0 && !sight.Floor) {
        return story;  // the sky
    }
    story.Object = sight.Word != 0 ? SeenObject::Word : SeenObject::Floor;
    TVector point;
    bool moving;
    if (sight.Word != 0) {
        story.Word = sight.Word;
        story.Letter = sight.Letter;
        const Ray rest = WordsRay(s, camera, fromFar);
        point = MakeVector(-sight.Distance * rest.X, -sight.Distance * rest.Y,
                           -sight.Distance * rest.Z);
        moving = true;
    } else {
        story.CellX = sight.CellX;
        story.CellY = sight.CellY;
        point = sight.FloorPoint;
        moving = FloorMovesWithWords(s) || fromFar;
    }
    TellPlaces(s, camera, point, moving && s.Velocity.Length != 0, fromFar, story);
    story.NowDirection = Unit(story.NowAt);
    const TVector cross = CrossProduct(story.SeenDirection, story.NowDirection);
    story.AberrationDegrees =
        std::atan2(cross.Length, DotProduct(story.SeenDirection, story.NowDirection)) * 180 /
        std::numbers::pi;

    // The light's colour and brightness: changed only where it comes from something moving
    // relative to the camera, and not in a measured picture.
    const bool shifted = moving && !s.Measured && s.Velocity.Length != 0;
    story.Doppler = shifted ? 1 / WavelengthRatio(s, camera) : 1;
    story.Brightness = shifted ? IntensityAlong(s, camera.X, camera.Y, camera.Z) : 1;
    const std::int32_t surface = sight.Colour;
    if (!s.GreyScale && surface != FloorLineColour && surface != CameraMarkColour) {
        story.HasWavelength = true;
        story.EmittedNm = IndexToWavelength(surface);
        story.ReceivedNm = story.EmittedNm / story.Doppler;
        story.Visible = story.ReceivedNm >= 380 && story.ReceivedNm <= 780;
    }
    return story;
}

namespace {

std::string Number(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string Triple(const TVector& v) {
    return "[" + Number(v.X) + ", " + Number(v.Y) + ", " + Number(v.Z) + "]";
}

const char* ObjectName(SeenObject object) {
    switch (object) {
        case SeenObject::Word:
            return "word";
        case SeenObject::Floor:
            return "floor";
        case SeenObject::Sky:
            break;
    }
    return "sky";
}

}  // namespace

std::string PixelStoryJson(const PixelStory& p) {
    const bool seen = p.Object != SeenObject::Sky, word = p.Object == SeenObject::Word;
    const std::string null = "null";
    std::string json = "{\"column\": " + std::to_string(p.Column) +
                       ", \"row\": " + std::to_string(p.Row) + ", \"object\": \"" +
                       ObjectName(p.Object) + "\"";
    json += ", \"word\": " + (word ? std::to_string(p.Word) : null);
    json += ", \"letter\": " + (word ? std::to_string(p.Letter) : null);
    json += ", \"emitted_at_s\": " + (seen ? Number(p.EmittedAt) : null);
    json += ", \"emitted_from_m\": " + (seen ? Triple(p.EmittedFrom) : null);
    json += ", \"now_at_m\": " + (seen ? Triple(p.NowAt) : null);
    json += ", \"seen_direction\": " + Triple(p.SeenDirection);
    json += ", \"aberration_deg\": " + (seen ? Number(p.AberrationDegrees) : null);
    json += ", \"doppler\": " + (seen ? Number(p.Doppler) : null);
    const bool colour = seen && p.HasWavelength;
    json += ", \"emitted_nm\": " + (colour ? Number(p.EmittedNm) : null);
    json += ", \"received_nm\": " + (colour ? Number(p.ReceivedNm) : null);
    json += ", \"visible\": " + (colour ? std::string(p.Visible ? "true" : "false") : null);
    json += ", \"brightness\": " + (seen ? Number(p.Brightness) : null);
    return json + "}";
}

}  // namespace relcam
