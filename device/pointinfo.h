#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "device/address.h"
#include "device/pointparam.h"
#include "device/statusbits.h"

// The point as read in one pass. Optional values that the point does not give hold fixed
// defaults; the fields that nothing shows are kept so that the record copies whole.
struct PointInfo
{
    static constexpr std::uint8_t DefaultRaw[8] = {0x50, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};

    PointInfo() { Clear(); }

    // Gives every field its cleared value.
    void Clear();
    void SetVersion(wxString text) { version = std::move(text); }
    // words7 becomes the first count words.
    void SetWordList(const std::uint16_t* words, std::uint16_t count);
    StatusBits GetStatusBits() const { return statusBits; }

    // The current algorithm as the point numbers it, from 1.
    std::int32_t algorithm;
    wxString text27;
    // The unit text of the measured value.
    wxString unitText;
    wxString text18;
    wxString version;
    std::uint8_t byte28;
    std::vector<PointParam> params;
    // The address from which the point answered.
    delvo_nexil::Address address;
    std::uint8_t raw12[8];
    std::uint8_t raw13[8];
    std::uint8_t raw31[8];
    std::uint8_t byte14;
    wxString text11;
    StatusBits statusBits;
    std::uint16_t word6;
    std::vector<std::uint16_t> words7;
};
