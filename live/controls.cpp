/*
 * Builds a JSON description of the live controls from the LiveControls and LiveKeys tables, plus a
 * control lookup by name and the quoting and number helpers it relies on. DescribeControls writes,
 * in order, the controls, the four groups, the key names, the picture sizes and every LiveText.
 * Each text appears under its name with both of its LiveTr translations.
 */
#include "live/controls.h"

#include <cstdio>

#include "live/picture.h"

namespace relcam {

// Linear search by exact name; LiveControl::Count is the answer for a name that no row has.
LiveControl ControlNamed(std::string_view name) {
    for (const ControlRow& row : LiveControls) {
        if (row.name == name) {
            return row.control;
        }
    }
    return LiveControl::Count;
}

LiveText GroupTitle(ControlGroup group) {
    switch (group) {
        case ControlGroup::Motion:
            return LiveText::Motion;
        case ControlGroup::Scene:
            return LiveText::Scene;
        case ControlGroup::Look:
            return LiveText::Look;
        case ControlGroup::Picture:
            return LiveText::Picture;
    }
    // Reached only by a group value outside the four handled above.
    return LiveText::None;
}

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    char buffer[32];
    // %.17g prints enough digits to read back the same double, so 0.1 appears as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

namespace {

std::string Bilingual(LiveText key) {
    // A text as a JSON array of LiveTr(key, 1) then LiveTr(key, 2).
    return "[" + JsonQuoted(LiveTr(key, 1)) + "," + JsonQuoted(LiveTr(key, 2)) + "]";
}

constexpr std::string_view KindName(ControlKind kind) {
    constexpr std::string_view names[] = {"slider", "number", "radio", "switch", "word", "button"};
    // Indexed by the enum value, so this list must follow ControlKind's order; GroupName's list
    // likewise follows ControlGroup.
    return names[static_cast<int>(kind)];
}

constexpr std::string_view GroupName(ControlGroup group) {
    constexpr std::string_view names[] = {"motion", "scene", "look", "picture"};
    return names[static_cast<int>(group)];
}

}  // namespace

std::string DescribeControls() {
    std::string json = "{\"controls\":[";
    for (const ControlRow& row : LiveControls) {
        // Only the SpeedSlider row is written without a leading comma, so the array is valid JSON
        // only when that row comes first in LiveControls.
        json += row.control == LiveControl::SpeedSlider ? "{" : ",{";
        json += "\"name\":" + JsonQuoted(row.name) +
                ",\"kind\":" + JsonQuoted(KindName(row.kind)) +
                ",\"group\":" + JsonQuoted(GroupName(row.group)) +
                ",\"label\":" + JsonQuoted(LiveTextName(row.label));
        if (row.tip != LiveText::None) {
            json += ",\"tip\":" + JsonQuoted(LiveTextName(row.tip));
        }
        // Only sliders and number fields carry decimals, bounds and step; other kinds have no
        // range.
        if (row.kind == ControlKind::Number || row.kind == ControlKind::Slider) {
            json += ",\"decimals\":" + std::to_string(row.decimals) +
                    ",\"min\":" + JsonNumber(row.low) + ",\"max\":" + JsonNumber(row.high) +
                    ",\"step\":" + JsonNumber(row.step);
        }
        json += "}";
    }
    json += "],\"groups\":[";
    for (const ControlGroup group :
         {ControlGroup::Motion, ControlGroup::Scene, ControlGroup::Look, ControlGroup::Picture}) {
        json += std::string(group == ControlGroup::Motion ? "" : ",") +
                "{\"name\":" + JsonQuoted(GroupName(group)) +
                ",\"title\":" + JsonQuoted(LiveTextName(GroupTitle(group))) + "}";
    }
    json += "],\"keys\":[";
    for (std::size_t i = 0; i < LiveKeys.size(); ++i) {
        json += std::string(i == 0 ? "" : ",") + JsonQuoted(LiveKeys[i].name);
    }
    json += "],\"picture\":{\"width\":" + std::to_string(LivePictureWidth) +
            ",\"height\":" + std::to_string(LivePictureHeight) +
            ",\"allAroundHeight\":" + std::to_string(AllAroundPictureHeight) +
            ",\"gap\":" + std::to_string(ComparisonGap) + "},\"texts\":{";
    // Starts from enum value 1, so entry 0 is never listed, and stops before Count.
    for (int i = 1; i < static_cast<int>(LiveText::Count); ++i) {
        const auto key = static_cast<LiveText>(i);
        json +=
            std::string(i == 1 ? "" : ",") + JsonQuoted(LiveTextName(key)) + ":" + Bilingual(key);
    }
    return json + "}}";
}

}  // namespace relcam
