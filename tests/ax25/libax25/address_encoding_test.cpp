// The address encoding checked against Debian's libax25, the AX.25 library of the Linux kernel's
// tools: the same callsigns give the same shifted characters and SSID bits, libax25's addresses
// decode to the callsigns it prints, and what one refuses the other refuses.
#include <netax25/ax25.h>
#include <netax25/axlib.h>

#include <gtest/gtest.h>

#include <string>

#include "ax25/frame.h"
#include "ax25/frame_codec.h"
#include "ax25/monitor_format.h"

namespace velt::ax25 {
namespace {

// The bits of the seventh byte that libax25 writes: the SSID. It leaves the reserved bits, the
// C/H bit and the end mark to the frame.
constexpr unsigned char ssidBits = 0x1E;

std::string libax25Address(const char* call) {
  char bytes[addressBytes];
  if (ax25_aton_entry(call, bytes) != 0) return "";
  return std::string(bytes, addressBytes);
}

// libax25's text of an address (copied: it returns a buffer of its own that the next call reuses).
std::string libax25Text(const void* address) {
  return ax25_ntoa(static_cast<const ax25_address*>(address));
}

const char* const goodCalls[] = {"K1ABC",   "k1abc-9", "W2UB-15", "A",      "N0CALL",
                                 "K1ABC-0", "RELAY",   "WIDE2-1", "9A1AA-3"};

TEST(Libax25, EncodesEveryCallsignAsLibax25Does) {
  for (const char* text : goodCalls) {
    SCOPED_TRACE(text);
    CallReading reading = readCallsign(text);
    ASSERT_TRUE(reading.address);
    const std::string ours = encodeAddress(*reading.address, false, false);
    const std::string theirs = libax25Address(text);
    ASSERT_EQ(theirs.size(), addressBytes);
    EXPECT_EQ(ours.substr(0, 6), theirs.substr(0, 6));
    EXPECT_EQ(ours[6] & ssidBits, theirs[6] & ssidBits);
    EXPECT_EQ(static_cast<unsigned char>(ours[6]) & ~ssidBits, addressReservedBits);
  }
}

TEST(Libax25, AFrameOfLibax25AddressesDecodesToTheCallsItPrints) {
  full_sockaddr_ax25 path{};
  ASSERT_GT(ax25_aton("VELT VIA RELAY WIDE2-1 K1ABC-9", &path), 0);
  ASSERT_EQ(path.fsa_ax25.sax25_ndigis, 3);
  std::string source = libax25Address("N0VLT-7");
  std::string bytes(reinterpret_cast<const char*>(&path.fsa_ax25.sax25_call), addressBytes);
  bytes += source;
  for (int i = 0; i < 3; ++i) {
    bytes += std::string(reinterpret_cast<const char*>(&path.fsa_digipeater[i]), addressBytes);
  }
  bytes.back() |= addressLastBit;
  bytes += "\x03\xF0hi";
  std::string error;
  auto frame = decodeFrame(bytes, &error);
  ASSERT_TRUE(frame) << error;
  std::string expected = libax25Text(source.data()) + ">";
  expected += libax25Text(&path.fsa_ax25.sax25_call);
  for (int i = 0; i < 3; ++i) expected += "," + libax25Text(&path.fsa_digipeater[i]);
  expected += ":hi";
  EXPECT_EQ(expected, "N0VLT-7>VELT,RELAY,WIDE2-1,K1ABC-9:hi");
  EXPECT_EQ(textFrame(*frame), expected);
  // And the frame encoded again carries libax25's address bytes.
  auto encoded = encodeFrame(*frame);
  ASSERT_TRUE(encoded);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(encoded->substr(i * addressBytes, 6), bytes.substr(i * addressBytes, 6)) << i;
  }
}

TEST(Libax25, BothRefuseTheSameCallsigns) {
  for (const char* text : {"K1ABCDE", "K1ABC-16", "K1ABC-", "K1-AB", "K1A/C"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(readCallsign(text).address);
    EXPECT_EQ(libax25Address(text), "");
  }
}

}  // namespace
}  // namespace velt::ax25
