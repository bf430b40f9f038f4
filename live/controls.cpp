#include "live/controls.h"

#include <cstdio>

#include "live/picture.h"

namespace relcam {

LiveControl ControlNamed(std::string_view name) {
    for (const ControlSpec& spec : LiveControls) {
        if (spec.name == name) {
            return spec.control;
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
    return LiveText::None;
}

namespace {

// A JSON string of UTF-8 text.
std::string Quoted(std::string_view text) {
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

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string Bilingual(LiveText key) {
    return "[" + Quoted(LiveTr(key, 1)) + "," + Quoted(LiveTr(key, 2)) + "]";
}

constexpr std::string_view KindName(ControlKind kind) {
    constexpr std::string_view names[] = {"slider", "number", "radio", "switch", "word", "button"};
    return names[static_cast<int>(kind)];
}

constexpr std::string_view GroupName(ControlGroup group) {
    constexpr std::string_view names[] = {"motion", "scene", "look", "picture"};
    return names[static_cast<int>(group)];
}

}  // namespace

std::string DescribeControls() {
    std::string json = "{\"controls\":[";
    for (const ControlSpec& spec : LiveControls) {
        json += spec.control == LiveControl::SpeedSlider ? "{" : ",{";
        json += "\"name\":" + Quoted(spec.name) + ",\"kind\":" + Quoted(KindName(spec.kind)) +
                ",\"group\":" + Quoted(GroupName(spec.group)) +
                ",\"label\":" + Quoted(LiveTextName(spec.label));
        if (spec.tip != LiveText::None) {
            json += ",\"tip\":" + Quoted(LiveTextName(spec.tip));
        }
        if (spec.kind == ControlKind::Number || spec.kind == ControlKind::Slider) {
            json += ",\"decimals\":" + std::to_string(spec.decimals) + ",\"min\":" +
                    Number(spec.low) + ",\"max\":" + Number(spec.high) + ",\"step\":" +
                    Number(spec.step);
        }
        json += "}";
    }
    json += "],\"groups\":[";
    for (const ControlGroup group :
         {ControlGroup::Motion, ControlGroup::Scene, ControlGroup::Look, ControlGroup::Picture}) {
        json += std::string(group == ControlGroup::Motion ? "" : ",") + "{\"name\":" +
                Quoted(GroupName(group)) + ",\"title\":" + Quoted(LiveTextName(GroupTitle(group))) +
                "}";
    }
    json += "],\"keys\":[";
    for (std::size_t i = 0; i < LiveKeys.size(); ++i) {
        json += std::string(i == 0 ? "" : ",") + Quoted(LiveKeys[i].name);
    }
    json += "],\"picture\":{\"width\":" + std::to_string(LivePictureWidth) +
            ",\"height\":" + std::to_string(LivePictureHeight) +
            ",\"allAroundHeight\":" + std::to_string(AllAroundPictureHeight) +
            ",\"gap\":" + std::to_string(ComparisonGap) + "},\"texts\":{";
    for (int i = 1; i < static_cast<int>(LiveText::Count); ++i) {
        const auto key = static_cast<LiveText>(i);
        json += std::string(i == 1 ? "" : ",") + Quoted(LiveTextName(key)) + ":" + Bilingual(key);
    }
    return json + "}}";
}

}  // namespace relcam
