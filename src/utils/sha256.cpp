/*
 * Computes SHA-256 digests of data that may arrive in pieces. The constructor picks one block
 * function, Update feeds it whole 64-byte blocks and keeps the rest in pending_, and Finish pads
 * the message, writes out the state and resets the object for the next one. Both block functions
 * read and leave the eight state words in the same order, so either can stand behind blocks_.
 */
#include "utils/sha256.h"

#include <algorithm>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ONDRA_SHA_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace ondra::utils {
namespace {

// One constant for each round, in round order. The SHA instruction path loads them four at a time
// from the same table, so their order matters to both paths.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Needs n from 1 to 31, since a shift by 32 bits is undefined for this type.
constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Gives the same word on any host: bytes 01 02 03 04 become 0x01020304. Each byte is widened to
// unsigned first, because a promoted int could overflow when shifted by 24.
std::uint32_t LoadBigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void PortableBlocks(std::uint32_t* state, const unsigned char* blocks, std::size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian(blocks + 4 * i);
    // Each later word mixes four earlier ones: w[16] comes from w[0], w[1], w[9] and w[14]. The
    // unsigned sums wrap at 32 bits, as the algorithm requires.
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) +
                               ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const std::uint32_t t2 =
          (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The shift runs from h down so that each variable takes its neighbour's old value; e must
      // use d before d is overwritten.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#ifdef ONDRA_SHA_X86

bool CpuHasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  const bool sse41 = (ecx & (1u << 19)) != 0;
  // This call overwrites ecx, so the two SSE flags had to be taken from it before.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  const bool sha = (ebx & (1u << 29)) != 0;
  // ShaInstructionBlocks is compiled for all three extensions, so a processor lacking one could
  // stop on an illegal instruction.
  return ssse3 && sse41 && sha;
}

// Four rounds at a time with the SHA extensions. The state is kept as the
// instructions want it, ABEF and CDGH; msg[] holds the last four groups of
// four schedule words, msg[i % 4] being the group of rounds 4i to 4i+3.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaInstructionBlocks(std::uint32_t* state,
                                                                      const unsigned char* blocks,
                                                                      std::size_t count) {
  // Reverses the bytes within each 32-bit lane, doing for four words what LoadBigEndian does for
  // one.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The names list lanes from high to low: loading a to d puts a in the lowest lane, hence dcba.
  // The shuffles after the loop undo this regrouping.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; count > 0; --count, blocks += 64) {
    const __m128i abef_before = abef;
    const __m128i cdgh_before = cdgh;
    __m128i msg[4];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      if (i < 4) {
        msg[i] = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byte_swap);
      }
      __m128i words = _mm_add_epi32(
          msg[i % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * i)));
      // The instruction runs two rounds and returns the new ABEF, while the old ABEF serves as the
      // new CDGH. The variables thus swap roles here and swap back at the second call.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
      // Finishes the next group. At i = 3, msg[0] becomes words 16 to 19, and carried holds words
      // 9 to 12, the w[i - 7] terms. After i = 14 no further group is needed.
      if (i >= 3 && i <= 14) {
        const __m128i carried = _mm_alignr_epi8(msg[i % 4], msg[(i + 3) % 4], 4);
        msg[(i + 1) % 4] =
            _mm_sha256msg2_epu32(_mm_add_epi32(msg[(i + 1) % 4], carried), msg[i % 4]);
      }
      // The round instruction reads only the two low lanes, so the upper two words move down for
      // the second pair of rounds.
      words = _mm_shuffle_epi32(words, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
      // Starts a group three passes ahead: at i = 1, msg[0] gets the sums of w[0] to w[3] with
      // their s0 terms, which the step above completes at i = 3.
      if (i >= 1 && i <= 12) msg[(i + 3) % 4] = _mm_sha256msg1_epu32(msg[(i + 3) % 4], msg[i % 4]);
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#else

bool CpuHasShaInstructions() { return false; }

#endif

}  // namespace

bool Sha256::HasShaInstructions() {
  // The static makes the processor query run once, and its initialisation is thread-safe.
  static const bool has = CpuHasShaInstructions();
  return has;
}

Sha256::Sha256(Engine engine) : blocks_(PortableBlocks) {
#ifdef ONDRA_SHA_X86
  if (engine == Engine::Fastest && HasShaInstructions()) blocks_ = ShaInstructionBlocks;
#else
  (void)engine;
#endif
  Reset();
}

void Sha256::Reset() {
  std::memcpy(state_, kInitial, sizeof state_);
  length_ = 0;
  pending_size_ = 0;
}

void Sha256::Update(std::string_view data) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t size = data.size();
  length_ += size;
  if (pending_size_ > 0) {
    const std::size_t taken = std::min(size, sizeof pending_ - pending_size_);
    std::memcpy(pending_ + pending_size_, bytes, taken);
    pending_size_ += taken;
    bytes += taken;
    size -= taken;
    // The block is still short, so the bytes wait. Going on would hash a partly filled block.
    if (pending_size_ < sizeof pending_) return;
    blocks_(state_, pending_, 1);
    pending_size_ = 0;
  }
  // Whole blocks are hashed straight from the input without a copy. With 10 bytes pending, 150 new
  // ones give 54 to the pending block, 64 to this call and 32 to pending_.
  if (size >= 64) {
    blocks_(state_, bytes, size / 64);
    bytes += size / 64 * 64;
    size %= 64;
  }
  std::memcpy(pending_, bytes, size);
  pending_size_ = size;
}

std::array<unsigned char, 32> Sha256::Finish() {
  // Taken before the padding goes through Update, which adds to length_ as well.
  const std::uint64_t bits = length_ * 8;
  // The message, a one bit, zeros, and its length in bits as the last eight
  // bytes of a block.
  unsigned char tail[128] = {0x80};
  // Three pending bytes take 53 of padding, and with the length fill one block; 60 pending take 60
  // and fill two. The result is at least 1, so the 0x80 byte always fits.
  const std::size_t padding = (pending_size_ < 56 ? 56 : 120) - pending_size_;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  Update(std::string_view(reinterpret_cast<const char*>(tail), padding + 8));
  // The padding ended on a block boundary, so nothing is pending and state_ covers the whole
  // message.
  std::array<unsigned char, 32> digest;
  for (int i = 0; i < 8; ++i) {
    digest[4 * i] = static_cast<unsigned char>(state_[i] >> 24);
    digest[4 * i + 1] = static_cast<unsigned char>(state_[i] >> 16);
    digest[4 * i + 2] = static_cast<unsigned char>(state_[i] >> 8);
    digest[4 * i + 3] = static_cast<unsigned char>(state_[i]);
  }
  Reset();
  return digest;
}

// The result has no terminating zero, so its length must go along with its data.
std::array<char, 64> Sha256Hex(const std::array<unsigned char, 32>& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::array<char, 64> hex;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace ondra::utils
