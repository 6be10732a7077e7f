// The two shared blocks of the compiler link, as data: the 512-byte control block
// both sides poll, and the data block of records (name length, name, data length,
// data) in which the compiler hands the compiled files over. The player's reader and
// vxtool's writer both use this file, so the layout is written down once.
//
// The data block comes from another program: readRecords checks every count and length
// against the bytes that are there and returns a Failure (message 901050) for a block
// that does not add up, never reading outside it or allocating more than it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Failure.h"
#include "resources/ResourceStore.h"

namespace vx::devtools::link {

// The control block. Offsets of little-endian 32-bit words unless said.
inline constexpr size_t kControlBytes = 512;
inline constexpr size_t kResultReady = 0;     // compiler: 1 = the answer below is ready
inline constexpr size_t kDataBlockReady = 4;  // player: 1 = the data block may be filled
inline constexpr size_t kSucceeded = 12;      // compiler, one byte: 1 = compiled
inline constexpr size_t kFileCount = 16;      // compiler: records in the data block
inline constexpr size_t kDataBytes = 20;      // compiler: the data block's size (0 = 16)
inline constexpr size_t kRequestTag = 128;    // player: kRequestTagValue
inline constexpr size_t kDirectory = 132;     // player: game folder; compiler: data folder
inline constexpr uint32_t kRequestTagValue = 555;
inline constexpr size_t kDirectoryBytes = kControlBytes - kDirectory;  // NUL included

// What the player accepts from the compiler before it maps anything: a game's compiled
// files are a few megabytes, so a claim of more is a broken compiler, not a game.
inline constexpr uint32_t kMaxDataBytes = 256u << 20;
inline constexpr uint32_t kMaxFiles = 200'000;

// The data block's name is the control block's with this appended.
inline constexpr std::string_view kDataBlockSuffix = "2";
inline constexpr std::string_view kControlBlockBase = "VEXTALCompilerFileMapObject";

// A record that carries the compiler's messages instead of a file. Windows does not
// allow "|" in file names, so no data name of a game can be this one.
inline constexpr std::string_view kDiagnosticsName = "|diagnostics";

// The data block's size as the control block announces it (0 stands for 16).
uint32_t announcedDataBytes(uint32_t stored);

// Walks `count` records from the start of `block`. Each name length counts its NUL,
// so it is at least 1, and the name's last byte must be that NUL; a name holds no
// other NUL. Bytes after the last record are ignored (the block is zero-filled).
Result<std::vector<resources::NamedBytes>> readRecords(std::span<const uint8_t> block,
                                                       uint32_t count);
// The records of `files`, back to back (the compiler's side).
std::vector<uint8_t> writeRecords(std::span<const resources::NamedBytes> files);

// Atomic access to a word of a shared block (the other process writes it meanwhile).
uint32_t loadWord(const uint8_t* block, size_t offset);
void storeWord(uint8_t* block, size_t offset, uint32_t value);

}  // namespace vx::devtools::link
