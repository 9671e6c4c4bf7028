#include "link/ReplyExcerpt.h"

#include <algorithm>

std::string ReplyExcerpt(const std::string& reply, const TExcerptLimits& limits) {
    const size_t maxBytes = limits.bytes, maxLineBytes = limits.lineBytes;
    std::string shown;
    size_t pos = 0, used = 0; // used: bytes of the reply shown, notes apart
    for (size_t lines = 0; pos < reply.size() && used < maxBytes && lines < limits.lines; ++lines) {
        const size_t lineEnd = std::min(reply.find('\n', pos), reply.size());
        const size_t length = lineEnd - pos;
        const size_t room = maxBytes - used;
        const size_t take = std::min({length, maxLineBytes, room});
        shown.append(reply, pos, take);
        used += take;
        if (take < length && take == room && room <= maxLineBytes) {
            pos += take; // the room ran out within the line
            break;
        }
        if (take < length)
            shown += " [... " + std::to_string(length - take) + " more characters on this line]";
        if (lineEnd < reply.size())
            shown += '\n', ++used;
        pos = lineEnd + 1;
    }
    if (pos < reply.size()) {
        if (!shown.empty() && shown.back() != '\n')
            shown += '\n';
        shown += "[... " + std::to_string(reply.size() - pos) +
                 " more characters of the reply not shown]";
    }
    return shown;
}
