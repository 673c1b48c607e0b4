#pragma once
// A checked configuration: every value the generators read, already inside its range.
#include "config/pipeaddressentry.h"

#include <array>
#include <cstddef>

namespace zr::generator {

struct RadioSettings {
    int endian = 1;
    int chipMode = 0;
    int channel = 2410;
    int dataRate = 0;
    int workMode = 0;
    int txPower = 0;
    int crc = 0;
    int enDPL = 0;
    int enWhite = 0;
    int whiteInit = 0;
    int enTxNoAck = 1;
    int crcSkipAddr = 0;
    int scrSkipAddr = 0;
    int txLen = 32;
    int rxLen = 32;
    int tRxDelayTimeUs = 0;
    int rxTimeoutUs = 0;
    int autoDelayUs = 250;
    int autoMaxCnt = 3;
    int txAddrWidth = 5;
    int rxAddrWidth = 5;
    int enMultiPipe = 0;
    int enManuPid = 0;
    int enRxPlLenLimit = 0;
    int bleHeadNum = 2;
    int bleHead0 = 0;
    int bleHead1 = 0;
    int s2S8Mode = 0;
    int lengthFilterMode = 0;
    int whiteListOffset = 0;
    int whiteListMatchMode = 0;
    int whiteListLen = 1;
    int spiClk = 1;
    int rxMode = 2;
    int txMode = 0;
    int trxMode = 1;
    // Addr[39:32] first, as the request carries them.
    std::array<int, 5> txAddr {0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
    std::array<config::PipeAddressEntry, 6> rxPipes {};
    // What no register tells, which the header's comment block carries back: which of pipes 1
    // to 5 the address editor has selected (while multi-pipe reception is on, those that are
    // enabled), and in chip mode K3M, which whitens with the seed it sends as `whiteInit`, the
    // whiteInit field's own byte. The int goes last so that the record has no tail padding:
    // libc++ 16's std::expected keeps its flag there, where a copy of the value overwrites it.
    std::array<bool, 5> selectedPipes {true, true, true, true, true};
    int ownWhiteInit = 0x7F;

    bool isTransmitter() const { return trxMode == 1; }
    bool isEnhance() const { return workMode == 1; }
    // A pipe listens when it is enabled and, for pipes 1 to 5, multi-pipe reception is on.
    bool pipeListens(int pipe) const { return rxPipes[pipe].enabled && (pipe == 0 || enMultiPipe == 1); }
};

static_assert(offsetof(RadioSettings, ownWhiteInit) + sizeof(int) == sizeof(RadioSettings),
              "RadioSettings must end without tail padding (see ownWhiteInit)");

} // namespace zr::generator
