/*
 * Converts between wxString text and UTF-16LE bytes one code point at a time. Reading joins
 * surrogate pairs and replaces lone surrogates with U+FFFD; writing splits code points above
 * U+FFFF into pairs.
 */
#include "device/utf16text.h"

#include "device/littleendian.h"

namespace delvo_nexil
{

namespace
{
constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

void AppendUnit(std::uint32_t unit, std::vector<std::uint8_t>& bytes)
{
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}
} // namespace

wxString TextFromUtf16(const std::uint8_t* bytes, std::size_t count)
{
    wxString text;
    // The division drops an odd last byte: 5 bytes give 2 units.
    const std::size_t units = count / 2;
    for (std::size_t i = 0; i < units; ++i)
    {
        const std::uint32_t unit = LoadLittleEndian16(bytes + 2 * i);
        if (unit == 0)
            break;
        std::uint32_t codePoint = unit;
        // A high surrogate pairs only with a low one right after it; as the last unit, or before
        // anything else, it becomes U+FFFD.
        if (IsHighSurrogate(unit) && i + 1 < units &&
            IsLowSurrogate(LoadLittleEndian16(bytes + 2 * (i + 1))))
        {
            const std::uint32_t low = LoadLittleEndian16(bytes + 2 * ++i);
            // E.g. 0xD83D then 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        {
            codePoint = ReplacementCharacter;
        }
        text += wxUniChar(codePoint);
    }
    return text;
}

void AppendUtf16(const wxString& text, std::size_t maxUnits, std::vector<std::uint8_t>& bytes)
{
    std::size_t units = 0;
    for (const wxUniChar character : text)
    {
        std::uint32_t codePoint = character.GetValue();
        if (codePoint > 0x10FFFF || IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
            codePoint = ReplacementCharacter;
        const std::size_t needed = codePoint >= 0x10000 ? 2 : 1;
        // Stops at the first character that does not fit, so the bytes always encode a prefix of
        // the text; a pair with one unit left is dropped along with everything after it.
        if (units + needed > maxUnits)
            break;
        if (needed == 2)
        {
            AppendUnit(0xD800 + ((codePoint - 0x10000) >> 10), bytes);
            AppendUnit(0xDC00 + ((codePoint - 0x10000) & 0x3FF), bytes);
        }
        else
        {
            AppendUnit(codePoint, bytes);
        }
        units += needed;
    }
}

} // namespace delvo_nexil
