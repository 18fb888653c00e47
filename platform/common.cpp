// Pieces of the platform layer that every backend shares.
#include "platform/platform.hpp"

#include <algorithm>

namespace vel {

bool safe_link(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
    for (unsigned char c : url) if (c < 0x21 || c == 0x7f) return false;   // no spaces or control characters
    return true;
}

bool device_is_mobile(DeviceKind k) { return k == DeviceKind::android || k == DeviceKind::ios; }

const char* device_name(DeviceKind k) {
    switch (k) {
    case DeviceKind::desktop: return "desktop";
    case DeviceKind::android: return "android";
    case DeviceKind::ios: return "ios";
    case DeviceKind::linux_desktop: return "linux";
    }
    return "desktop";
}

std::vector<TextLine> TextMetrics::layout(Font f, const std::string& s, double wrap) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t hash = s.find('#', start);
        std::string para = s.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
        if (wrap <= 0) {
            lines.push_back({para, width(f, para)});
        } else {
            // Words wrap at spaces once the line would pass the wrap width.
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && width(f, candidate) > wrap) {
                    lines.push_back({line, width(f, line)});
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back({line, width(f, line)});
        }
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    return lines;
}

double TextMetrics::text_width(Font f, const std::string& s, double wrap) {
    double w = 0;
    for (auto& l : layout(f, s, wrap)) w = std::max(w, l.width);
    return w;
}

double TextMetrics::text_height(Font f, const std::string& s, double sep, double wrap) {
    auto lines = layout(f, s, wrap);
    double lh = sep > 0 ? sep : line_height(f);
    return lh * static_cast<double>(lines.size());
}

} // namespace vel
