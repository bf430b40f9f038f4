#include "live/link.h"

#include <array>

#include "live/texts.h"

namespace relcam {

namespace {

// The link's keys: the switches first, so that the numbers after them are held by the physics
// the link asks for, then the numbers in the order their limits depend on one another.
struct LinkKey {
    std::string_view key;
    LiveControl control;
};
constexpr std::array<LinkKey, 25> LinkKeys{{
    {"rel", LiveControl::Relativistic}, {"words", LiveControl::WordsMove},
    {"exact", LiveControl::Exact},      {"colour", LiveControl::Colour},
    {"doppler", LiveControl::Doppler},  {"turn", LiveControl::Turn},
    {"around", LiveControl::AllAround}, {"compare", LiveControl::Compare},
    {"full", LiveControl::FullSize},    {"speed", LiveControl::Speed},
    {"dir", LiveControl::Direction},    {"vz", LiveControl::Vz},
    {"x", LiveControl::WordX},          {"y", LiveControl::WordY},
    {"z", LiveControl::WordZ},          {"focal", LiveControl::FocalLength},
    {"heading", LiveControl::Heading},  {"pitch", LiveControl::Pitch},
    {"word1", LiveControl::FirstWord},  {"word2", LiveControl::SecondWord},
    {"measured", LiveControl::Measured}, {"cmpmeasured", LiveControl::CompareMeasured},
    {"invisible", LiveControl::InvisibleLight},
    {"diagram", LiveControl::Diagram}, {"dframe", LiveControl::DiagramWordsFrame},
}};

// A word in a link: its letters with "-" where it splits (no blanks in an address).
std::string WordInLink(const LiveModel& m, int index) {
    const OwnWord& word = index == 0 ? m.values.firstWord : m.values.secondWord;
    if (word.Letters.empty()) {
        return {};
    }
    return word.Letters.substr(0, static_cast<std::size_t>(word.Split)) + "-" +
           word.Letters.substr(static_cast<std::size_t>(word.Split));
}

bool Take(LiveModel& m, LiveControl control, std::string_view value) {
    const ControlRow& row = RowOf(control);
    switch (row.kind) {
        case ControlKind::Switch:
        case ControlKind::Radio:
            if (value != "0" && value != "1") {
                return false;
            }
            if (control == LiveControl::WordsMove) {
                SetSwitch(m, value == "1" ? LiveControl::WordsMove : LiveControl::CameraMoves,
                          true);
            } else {
                SetSwitch(m, control, value == "1");
            }
            return true;
        case ControlKind::Number:
            TypeNumber(m, control, value);
            // A value held within its field's limits is taken as typed.
            return m.notes[static_cast<std::size_t>(control)] == FieldNote::None ||
                   m.notes[static_cast<std::size_t>(control)] == FieldNote::Range;
        case ControlKind::Word: {
            const int index = control == LiveControl::FirstWord ? 0 : 1;
            TypeWord(m, index, value);
            if (m.words[static_cast<std::size_t>(index)].refusal != WordRefusal::None) {
                DropWordTyping(m, index);
                return false;
            }
            return true;
        }
        default:
            return false;
    }
}

// A link copied from a browser's address bar has its letters beyond ASCII as "%C3%9C": the
// bytes back as they were. A "%" without two hex digits stays as it is.
std::string PercentDecoded(std::string_view text) {
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

std::string ViewLinkQuery(const LiveModel& m) {
    std::string query = "v=" + std::to_string(ViewLinkVersion);
    for (const LinkKey& k : LinkKeys) {
        const ControlRow& row = RowOf(k.control);
        std::string value;
        if (row.kind == ControlKind::Number) {
            value = NumberText(m, k.control);
        } else if (row.kind == ControlKind::Word) {
            value = WordInLink(m, k.control == LiveControl::FirstWord ? 0 : 1);
            if (value.empty()) {
                continue;  // the run's word
            }
        } else {
            value = Checked(m, k.control) ? "1" : "0";
        }
        query += "&" + std::string(k.key) + "=" + value;
    }
    return query;
}

LinkReading OpenViewLink(LiveModel& m, std::string_view link) {
    LinkReading r;
    const auto mark = link.find_first_of("#?");
    const std::string decoded =
        PercentDecoded(mark == std::string_view::npos ? link : link.substr(mark + 1));
    std::string_view query = decoded;
    // The parts by key, so that they are taken in the table's order whatever the link's is.
    std::vector<std::pair<std::string_view, std::string_view>> parts;
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) {
            r.ignored.emplace_back(part);
            continue;
        }
        parts.emplace_back(part.substr(0, equals), part.substr(equals + 1));
    }
    for (const auto& [key, value] : parts) {
        for (const LinkKey& k : LinkKeys) {
            r.found = r.found || key == "v" || k.key == key;
        }
    }
    if (!r.found) {
        return r;  // no view in it: the model stays as it was
    }
    ResetToStart(m);
    for (const auto& [key, value] : parts) {
        if (key == "v") {
            if (value != std::to_string(ViewLinkVersion)) {
                r.ignored.emplace_back("v=" + std::string(value));  // read as far as it goes
            }
            continue;
        }
        bool known = false;
        for (const LinkKey& k : LinkKeys) {
            known = known || k.key == key;
        }
        if (!known) {
            r.ignored.emplace_back(std::string(key) + "=" + std::string(value));
        }
    }
    for (const LinkKey& k : LinkKeys) {
        for (const auto& [key, value] : parts) {
            if (key != k.key) {
                continue;
            }
            if (!Take(m, k.control, value)) {
                r.ignored.emplace_back(std::string(key) + "=" + std::string(value));
            }
        }
    }
    // What was refused is named in the note, not beside the fields.
    m.notes.fill(FieldNote::None);
    return r;
}

std::string IgnoredNote(const LinkReading& r, LiveLanguage language) {
    if (r.ignored.empty()) {
        return {};
    }
    std::string parts;
    for (std::size_t i = 0; i < r.ignored.size(); ++i) {
        parts += (i == 0 ? "" : ", ") + r.ignored[i];
    }
    return LiveTr(LiveText::LinkIgnored, language, parts);
}

}  // namespace relcam
