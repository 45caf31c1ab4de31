#pragma once

#include <cstdint>
#include <optional>

// The colour (0xRRGGBB) at index of Excel's default palette of 56 colours, counted from 1; none
// outside it.
std::optional<std::uint32_t> ExcelPaletteColour(std::int32_t index);
