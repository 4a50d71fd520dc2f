#include "scrivlet/core/utf8.h"

#include "scrivlet/core/large_buffers.h"

namespace scrivlet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `at`, or 0 with `consumed` set to the length of
// the maximal ill-formed prefix to replace (at least one byte).
std::size_t wellFormedLength(std::string_view bytes, std::size_t at, std::size_t& consumed) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    consumed = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) {
            consumed = i;
            return 0;
        }
        const unsigned char next = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max) {
            consumed = i;
            return 0;
        }
    }
    consumed = length;
    return length;
}

// Where the first ill-formed sequence starts, or npos.
std::size_t firstInvalid(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t consumed = 0;
        if (wellFormedLength(bytes, at, consumed) == 0) {
            return at;
        }
        at += consumed;
    }
    return std::string_view::npos;
}

// Appends the valid UTF-8 of bytes[at..] to text.
void appendValid(std::string& text, std::string_view bytes, std::size_t at) {
    while (at < bytes.size()) {
        // Runs of ASCII are by far the common case.
        std::size_t run = at;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) {
            ++run;
        }
        text.append(bytes.substr(at, run - at));
        at = run;
        if (at == bytes.size()) {
            break;
        }
        std::size_t consumed = 0;
        const std::size_t length = wellFormedLength(bytes, at, consumed);
        if (length > 0) {
            text.append(bytes.substr(at, length));
        } else {
            text.append(kReplacement);
        }
        at += consumed;
    }
}

// The bytes with every ill-formed sequence from `invalid` on replaced.
std::string repaired(std::string_view bytes, std::size_t invalid) {
    std::string text;
    reserveLarge(text, bytes.size());
    text.append(bytes.substr(0, invalid));
    appendValid(text, bytes, invalid);
    return text;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How long a sequence with this lead byte is when well formed; 1 for any other byte.
std::size_t nominalLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
}

// Where the bytes end but for a sequence begun in the last three of them that they cut short. A
// sequence never reaches past a lead byte, so every earlier one decodes as it would in the whole.
std::size_t endOfWholeSequences(std::string_view bytes) {
    const std::size_t end = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= end; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[end - back]);
        if (byte < 0x80) {
            return end;
        }
        if (byte >= 0xC0) {
            return nominalLength(byte) > back ? end - back : end;
        }
    }
    return end;
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
    const std::size_t invalid = firstInvalid(bytes);
    return invalid == std::string_view::npos ? std::string(bytes) : repaired(bytes, invalid);
}

std::string toValidUtf8(std::string&& bytes) {
    const std::size_t invalid = firstInvalid(bytes);
    return invalid == std::string_view::npos ? std::move(bytes) : repaired(bytes, invalid);
}

std::string_view DocumentTextDecoder::decodeMore(std::string_view bytes, bool complete) {
    if (!started_) {
        // Not yet known to be a byte-order mark or not.
        if (!complete && bytes.size() < kByteOrderMark.size()) {
            return {};
        }
        started_ = true;
        start_ = decoded_ = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    }
    const std::size_t end = complete ? bytes.size() : endOfWholeSequences(bytes);
    const std::string_view added = bytes.substr(decoded_, end - decoded_);
    const std::size_t textBefore = repairing_ ? repaired_.size() : decoded_ - start_;
    decoded_ = end;
    if (!repairing_) {
        const std::size_t invalid = firstInvalid(added);
        if (invalid == std::string_view::npos) {
            return added;
        }
        repairing_ = true;
        reserveLarge(repaired_, bytes.size());
        repaired_.append(bytes.substr(start_, textBefore + invalid));
        appendValid(repaired_, added, invalid);
    } else {
        appendValid(repaired_, added, 0);
    }
    return std::string_view(repaired_).substr(textBefore);
}

std::string DocumentTextDecoder::finish(std::string&& bytes) {
    if (repairing_) {
        return std::move(repaired_);
    }
    bytes.resize(decoded_);
    bytes.erase(0, start_);
    return std::move(bytes);
}

}  // namespace scrivlet
