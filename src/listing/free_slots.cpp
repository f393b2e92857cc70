#include "listing/free_slots.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::uint64_t EachByte = 0x0101010101010101u;
constexpr std::uint64_t ByteTops = 0x8080808080808080u;

// SelectInByte.At[k][b]: the place of the set bit of b with k set bits below it.
struct SelectInByte {
  std::uint8_t At[8][256] = {};
  constexpr SelectInByte() {
    for (int b = 0; b < 256; ++b) {
      int k = 0;
      for (int i = 0; i < 8; ++i)
        if ((b >> i & 1) != 0) At[k++][b] = static_cast<std::uint8_t>(i);
    }
  }
};
constexpr SelectInByte InByte;

std::uint64_t Ones(std::uint32_t bits) {
  return bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// Words of free slots, all free: the last word holds only the slots below m.
void FillWords(std::uint64_t* words, std::uint32_t m) {
  const std::uint32_t count = (m + 63) / 64;
  std::fill_n(words, count, ~std::uint64_t{0});
  words[count - 1] = Ones(m - 64 * (count - 1));
}

// The place of the set bit of word that has k set bits below it.
inline std::uint32_t SelectBit(std::uint64_t word, std::uint32_t k) {
  // The set bits of each byte, then of each byte and those below it.
  std::uint64_t s = word - ((word >> 1) & 0x5555555555555555u);
  s = (s & 0x3333333333333333u) + ((s >> 2) & 0x3333333333333333u);
  s = ((s + (s >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * EachByte;
  // The bytes whose running count is at most k: the bytes below the one sought.
  const std::uint64_t atMost = ((k * EachByte | ByteTops) - s) & ByteTops;
  const auto place = static_cast<std::uint32_t>(((atMost >> 7) * EachByte) >> 56) * 8;
  const auto below = static_cast<std::uint32_t>((s << 8) >> place & 0xFF);
  return place + InByte.At[k - below][(word >> place) & 0xFF];
}

// Eight 16-bit counters compared and added as one vector.
using Lanes = std::int16_t __attribute__((vector_size(16)));

Lanes Swapped(Lanes v, int by) {
#if defined(__clang__)
  switch (by) {
    case 4:
      return __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    case 2:
      return __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
    default:
      return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
  }
#else
  switch (by) {
    case 4:
      return __builtin_shuffle(v, Lanes{4, 5, 6, 7, 0, 1, 2, 3});
    case 2:
      return __builtin_shuffle(v, Lanes{2, 3, 0, 1, 6, 7, 4, 5});
    default:
      return __builtin_shuffle(v, Lanes{1, 0, 3, 2, 5, 4, 7, 6});
  }
#endif
}

int LaneSum(Lanes v) {
  v += Swapped(v, 4);
  v += Swapped(v, 2);
  v += Swapped(v, 1);
  return v[0];
}

Lanes Larger(Lanes a, Lanes b) {
  return a > b ? a : b;
}

int LaneMax(Lanes v) {
  v = Larger(v, Swapped(v, 4));
  v = Larger(v, Swapped(v, 2));
  v = Larger(v, Swapped(v, 1));
  return v[0];
}

// Up to 8 * Vectors - 1 words: counter w holds the free slots of the words
// before word w, so the word of the k-th free slot is the last whose counter
// is at most k (counters past the words hold more than any k). No branch
// depends on the slots: which word comes next is unforeseeable.
template <int Vectors>
void TakeByLanes(std::uint64_t* words, std::uint32_t m, std::uint32_t* wanted) {
  const std::uint32_t count = (m + 63) / 64;
  FillWords(words, m);
  Lanes before[Vectors];
  Lanes index[Vectors];
  for (int v = 0; v < Vectors; ++v) {
    for (int j = 0; j < 8; ++j) {
      const std::uint32_t w = 8 * static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(j);
      before[v][j] = static_cast<std::int16_t>(w < count ? 64 * w : 0x7FFF);
      index[v][j] = static_cast<std::int16_t>(w);
    }
  }
  for (std::uint32_t t = m; t-- > 0;) {
    const std::uint32_t k = wanted[t];
    const Lanes key = Lanes{} + static_cast<std::int16_t>(k);
    Lanes atMost = before[0] <= key;
    Lanes passed = atMost;
    Lanes reached = before[0] & atMost;
    for (int v = 1; v < Vectors; ++v) {
      atMost = before[v] <= key;
      passed += atMost;
      reached = Larger(reached, before[v] & atMost);
    }
    // Counters at most k count -1 each, word 0's among them.
    const auto w = static_cast<std::uint32_t>(-LaneSum(passed) - 1);
    const auto below = static_cast<std::uint32_t>(LaneMax(reached));
    const Lanes taken = Lanes{} + static_cast<std::int16_t>(w);
    for (int v = 0; v < Vectors; ++v) before[v] += index[v] > taken;
    const std::uint32_t bit = SelectBit(words[w], k - below);
    words[w] &= ~(std::uint64_t{1} << bit);
    wanted[t] = 64 * w + bit;
  }
}

// Any number of words: a complete binary tree over them, whose inner node i
// counts the free slots under its left child.
void TakeByTree(std::uint64_t* words, std::uint32_t* left, std::uint32_t m, std::uint32_t* wanted) {
  const std::uint32_t count = (m + 63) / 64;
  FillWords(words, m);
  std::uint32_t leaves = 1;
  while (leaves < count) leaves *= 2;
  // Node i of depth d covers the words from (i - 2^d) * span on, span = leaves / 2^d.
  for (std::uint32_t first = 1, span = leaves; first < leaves; first *= 2, span /= 2) {
    for (std::uint32_t i = first; i < 2 * first; ++i) {
      const std::uint64_t from = std::uint64_t{i - first} * span * 64;
      const std::uint64_t free = m > from ? m - from : 0;
      left[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(free, std::uint64_t{span} * 32));
    }
  }
  for (std::uint32_t t = m; t-- > 0;) {
    std::uint32_t k = wanted[t];
    std::uint32_t node = 1;
    while (node < leaves) {
      const std::uint32_t l = left[node];
      const std::uint32_t right = k >= l ? 1 : 0;
      k -= l & (0u - right);
      left[node] = l - (1 - right);
      node = 2 * node + right;
    }
    const std::uint32_t w = node - leaves;
    const std::uint32_t bit = SelectBit(words[w], k);
    words[w] &= ~(std::uint64_t{1} << bit);
    wanted[t] = 64 * w + bit;
  }
}

}  // namespace

bool FreeSlotsReserve(FreeSlots& slots, std::uint32_t capacity) {
  const std::uint32_t count = (capacity + 63) / 64;
  std::uint32_t leaves = 1;
  while (leaves < count) leaves *= 2;
  return slots.Words.Reset(count) && slots.Left.Reset(count < 64 ? 0 : leaves);
}

void TakeSlots(FreeSlots& slots, std::uint32_t m, std::uint32_t* wanted) {
  if (m == 0) return;
  const std::uint32_t count = (m + 63) / 64;
  std::uint64_t* const words = slots.Words.Data();
  if (count == 1) {
    std::uint64_t free = Ones(m);
    for (std::uint32_t t = m; t-- > 0;) {
      const std::uint32_t slot = SelectBit(free, wanted[t]);
      free &= ~(std::uint64_t{1} << slot);
      wanted[t] = slot;
    }
  } else if (count < 16) {
    TakeByLanes<2>(words, m, wanted);
  } else if (count < 32) {
    TakeByLanes<4>(words, m, wanted);
  } else if (count < 64) {
    TakeByLanes<8>(words, m, wanted);
  } else {
    TakeByTree(words, slots.Left.Data(), m, wanted);
  }
}

std::uint32_t FreeSlotCost(std::uint32_t m) {
  // Measured per slot: about 15, 30, 35, 45 and 50 cycles along the cases
  // of TakeSlots; a move with memmove takes about a quarter of a cycle.
  const std::uint32_t count = (m + 63) / 64;
  if (count <= 1) return 60;
  if (count < 16) return 120;
  if (count < 32) return 140;
  if (count < 64) return 180;
  return 200;
}
