// Arbitrary answers to both posts of the bid conversation: reading them
// never crashes, and what it finds holds together (a known code, a key only
// with the confirmation and cut from the page, a problem page only for an
// answer it could not place).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bidding/BidProtocol.h"
#include "common/Cp1252.h"
#include "web/Web.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

bool knownCode(int code) {
  return code >= bw::BidResult::NotAttempted && code <= bw::BidResult::BidderBlocked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString page =
      common::fromCp1252(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString number = QStringLiteral("3001");

  const QString cleaned = bw::CleanHTML(page);
  const bw::BidAnswerReading first = bw::readMakeBidAnswer(cleaned, number);
  check(knownCode(first.code));
  check(first.code != 0 || cleaned.contains(first.key));
  check(first.code == 0 || first.key.isEmpty());
  check(!first.problemPage || first.code == bw::BidResult::Unknown);
  check(first.status == nullptr && first.resultText.isEmpty());

  const bw::BidAnswerReading second = bw::readAcceptBidAnswer(page, number);
  check(knownCode(second.code) && second.code != 0);
  check(second.key.isEmpty());
  check(!second.resultText.isEmpty());
  check((second.status == nullptr) == (second.code == bw::BidResult::Unknown));
  check(second.problemPage == (second.code == bw::BidResult::Unknown));
  return 0;
}
