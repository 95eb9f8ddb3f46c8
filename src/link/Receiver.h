// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

/// The five packet receivers, in the order they were created. When two
/// complete their start string on the same byte, the earlier one wins.
enum class Receiver {
    ConfigStringPkt,
    IDPkt,
    CmdResponsePkt,
    DataPkt,
    CalDataPkt,
};

inline constexpr std::size_t ReceiverCount = 5;

inline constexpr std::array<Receiver, ReceiverCount> AllReceivers{
    Receiver::ConfigStringPkt, Receiver::IDPkt, Receiver::CmdResponsePkt,
    Receiver::DataPkt, Receiver::CalDataPkt};

inline constexpr std::size_t indexOf(Receiver r) { return static_cast<std::size_t>(r); }
