/*
 * Writes the live values as a "v=" version part followed by "&key=value" parts, and reads such
 * text back onto a base set of values. One table of entries, each holding a key, a kind and a
 * member pointer, drives both directions, so the writer and the reader always agree on keys, order
 * and format. Numbers are written with the fewest digits that read back as the same double, flags
 * as 0 or 1, and words as their letters with a dash at the split. Reading keeps the base for every
 * key the text leaves out, lets a later duplicate overwrite an earlier one, and collects each part
 * it could not take.
 */
#include "live/value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace relcam {

namespace {

// Selects which of an entry's member pointers is used.
enum class Kind { Number, Flag, Word };

// Only the pointer that matches `kind` is set. A Number entry with a null `number` is one of the
// three velocity components, and Component reaches it by key instead.
struct Entry {
    std::string_view key;
    Kind kind;
    double LiveValues::*number = nullptr;
    bool LiveValues::*flag = nullptr;
    OwnWord LiveValues::*word = nullptr;
};

// One row per value, in the order the text lists them. The velocity's components are their own
// values: until the speed or direction change, it is the start velocity exactly as answered.
const std::array<Entry, 26> Entries{{
    {"speed", Kind::Number, &LiveValues::speed},
    {"direction", Kind::Number, &LiveValues::direction},
    {"vz", Kind::Number, &LiveValues::vz},
    {"asked_speed", Kind::Number, &LiveValues::askedSpeed},
    {"asked_vz", Kind::Number, &LiveValues::askedVz},
    {"vx_c", Kind::Number},
    {"vy_c", Kind::Number},
    {"vz_c", Kind::Number},
    {"camera_moves", Kind::Flag, nullptr, &LiveValues::cameraMoves},
    {"relativistic", Kind::Flag, nullptr, &LiveValues::relativistic},
    {"grey", Kind::Flag, nullptr, &LiveValues::greyScale},
    {"doppler", Kind::Flag, nullptr, &LiveValues::doppler},
    {"turn", Kind::Flag, nullptr, &LiveValues::turnCamera},
    {"exact", Kind::Flag, nullptr, &LiveValues::exact},
    {"x", Kind::Number, &LiveValues::wordX},
    {"y", Kind::Number, &LiveValues::wordY},
    {"z", Kind::Number, &LiveValues::wordZ},
    {"focal", Kind::Number, &LiveValues::focalLength},
    {"speed_line", Kind::Flag, nullptr, &LiveValues::speedLine},
    {"heading", Kind::Number, &LiveValues::heading},
    {"pitch", Kind::Number, &LiveValues::pitch},
    {"all_around", Kind::Flag, nullptr, &LiveValues::allAround},
    {"word1", Kind::Word, nullptr, nullptr, &LiveValues::firstWord},
    {"word2", Kind::Word, nullptr, nullptr, &LiveValues::secondWord},
    {"measured", Kind::Flag, nullptr, &LiveValues::measured},
    {"invisible", Kind::Flag, nullptr, &LiveValues::invisibleLight},
}};

// Only called for entries whose `number` is null, which are the three components; any key other
// than vx_c and vy_c falls to Z.
double* Component(LiveValues& v, std::string_view key) {
    if (key == "vx_c") {
        return &v.velocity.X;
    }
    if (key == "vy_c") {
        return &v.velocity.Y;
    }
    return &v.velocity.Z;
}

// The shortest text that reads back as the same double.
std::string Exactly(double value) {
    // Thirty-two characters hold any double printed with up to 17 significant digits, sign and
    // exponent included.
    char buffer[32];
    // Tries 1 to 17 significant digits and stops at the first that reads back exactly. Seventeen
    // digits always round-trip a finite double. Example: 0.1 already comes back from "%.1g", while
    // 1.0/3 needs 16 digits.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

// A word as letters with "-" where it splits ("PHOT-ON"); empty for the run's word.
std::string WordText(const OwnWord& word) {
    // An empty word stands for the run's own word and is written as an empty value. ReadWord turns
    // an empty value back into a default OwnWord.
    if (word.Letters.empty()) {
        return {};
    }
    // Split counts the letters of the first part. Example: "PHOTON" with split 4 gives "PHOT-ON".
    return word.Letters.substr(0, static_cast<std::size_t>(word.Split)) + "-" +
           word.Letters.substr(static_cast<std::size_t>(word.Split));
}

// Needs exactly one dash, a letter count between MinOwnWordLetters and MaxOwnWordLetters, a split
// that leaves both parts non-empty, and only the letters A to Z. On any failure `word` is left as
// it was. Example: "AB-C" gives letters "ABC" with split 2.
bool ReadWord(std::string_view text, OwnWord& word) {
    if (text.empty()) {
        word = {};
        return true;
    }
    const auto dash = text.find('-');
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) {
        return false;
    }
    OwnWord read{std::string(text.substr(0, dash)) + std::string(text.substr(dash + 1)),
                 static_cast<std::int32_t>(dash)};
    const int letters = static_cast<int>(read.Letters.size());
    if (letters < MinOwnWordLetters || letters > MaxOwnWordLetters || read.Split < 1 ||
        read.Split >= letters) {
        return false;
    }
    for (const char c : read.Letters) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    word = read;
    return true;
}

// Copies the text so that strtod sees a terminating character, and accepts the number only when
// every character is used and the result is finite. Example: "1e400" overflows to infinity and is
// refused. On failure `value` is left untouched.
bool ReadDouble(std::string_view text, double& value) {
    if (text.empty() || text.size() > 40) {
        return false;
    }
    const std::string s(text);
    char* end = nullptr;
    const double read = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

}  // namespace

// Works on a copy because Component needs a non-const reference. The parts follow the order of
// Entries.
std::string ValuesText(const LiveValues& v) {
    std::string text = "v=" + std::to_string(ValueTextVersion);
    LiveValues copy = v;
    for (const Entry& e : Entries) {
        text += "&" + std::string(e.key) + "=";
        switch (e.kind) {
            case Kind::Number:
                text += Exactly(e.number ? copy.*e.number : *Component(copy, e.key));
                break;
            case Kind::Flag:
                text += copy.*e.flag ? "1" : "0";
                break;
            case Kind::Word:
                text += WordText(copy.*e.word);
                break;
        }
    }
    return text;
}

ValuesReading ReadValuesText(std::string_view text, const LiveValues& base) {
    // Starts from the base, so any key the text leaves out keeps the base's value.
    ValuesReading r{base, {}};
    while (!text.empty()) {
        const auto end = text.find('&');
        const std::string_view part = text.substr(0, end);
        // Splits on "&". Empty parts, such as those between "&&", are skipped, not reported.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        const auto equals = part.find('=');
        const std::string_view key = part.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1);
        // The version part is accepted only when it matches the current version. Any other "v=..."
        // finds no entry and is reported as ignored.
        if (key == "v" && value == std::to_string(ValueTextVersion)) {
            continue;
        }
        bool taken = false;
        for (const Entry& e : Entries) {
            // A known key without "=" is never taken. Example: a bare "grey" is reported instead
            // of being read as an empty value.
            if (e.key != key || equals == std::string_view::npos) {
                continue;
            }
            switch (e.kind) {
                case Kind::Number:
                    // A failed read leaves the base's number in place and marks the part as
                    // ignored.
                    taken = ReadDouble(value, e.number ? r.values.*e.number
                                                       : *Component(r.values, e.key));
                    break;
                case Kind::Flag:
                    // Only "0" and "1" count. "true" or "2" are reported and leave the flag as it
                    // was.
                    taken = value == "0" || value == "1";
                    if (taken) {
                        r.values.*e.flag = value == "1";
                    }
                    break;
                case Kind::Word:
                    taken = ReadWord(value, r.values.*e.word);
                    break;
            }
        }
        if (!taken) {
            // The whole part is kept, key and value together, for example "speed=fast".
            r.ignored.emplace_back(part);
        }
    }
    const TVector& v = r.values.velocity;
    // Done after all the parts, because vx_c, vy_c and vz_c may arrive in any order or not at all.
    r.values.velocity = MakeVector(v.X, v.Y, v.Z);  // its length kept with its components
    return r;
}

}  // namespace relcam
