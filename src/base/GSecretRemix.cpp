#include "base/GSecretRemix.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRAVELL_HAVE_SHUFFLE 1
#endif

namespace gsecret {
namespace {

// One update of a variant: s[dest] += s[b] + add (+ the feedback byte); every update adds
// to the byte it writes. The four updates of a variant never read a byte that another of its
// updates has already written, so they may run in any order or all at once.
struct Update {
  uint8_t dest, b, add;
  bool feedback;
};
constexpr uint8_t kNone = 0xFF;

constexpr Update kVariants[7][4] = {
    {{1, 9, 0, false}, {4, 14, 0, false}, {8, 2, 0, true}, {14, kNone, 0, true}},
    {{2, 11, 0, false}, {6, 1, 0, false}, {9, 15, 0, false}, {12, 5, 0x3B, false}},
    {{3, 10, 0, false}, {7, 13, 0, false}, {11, 6, 7, false}, {15, 0, 0, false}},
    {{0, 12, 0, false}, {5, 9, 0, false}, {10, 2, 0x55, false}, {15, 7, 0, false}},
    {{1, 6, 0, false}, {4, 15, 0, false}, {9, 3, 0x1D, false}, {13, 10, 0, false}},
    {{2, 8, 0, false}, {6, 12, 0, false}, {8, 0, 0, false}, {14, kNone, 0x2F, false}},
    {{3, 9, 0, false}, {7, 2, 0, false}, {12, 10, 0, false}, {15, 11, 0, false}},
};
// The fixed tail that variant 6 runs after its own updates and variant 7 runs alone.
constexpr Update kTail[4] = {{0, 15, 0, false}, {5, 1, 0, false}, {10, 6, 0x61, false}, {11, 14, 0, false}};

// True when no update of the group reads a byte that an earlier update of it wrote, so that
// running the group in order and all at once agree.
constexpr bool ReadsBeforeWrites(const Update* group) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < i; ++j)
      if (group[i].dest == group[j].dest || group[i].b == group[j].dest) return false;
  return true;
}
constexpr bool AllGroupsReadBeforeWrites() {
  for (const auto& variant : kVariants)
    if (!ReadsBeforeWrites(variant)) return false;
  return ReadsBeforeWrites(kTail);
}
static_assert(AllGroupsReadBeforeWrites());

// A state byte as a sum of old-state bytes, a constant and feedback bytes.
struct Expression {
  uint8_t terms[4] = {kNoTerm, kNoTerm, kNoTerm, kNoTerm};
  int count = 0;
  uint8_t constant = 0;
  bool feedback = false;
};

struct Symbolic {
  Expression lanes[16];
  constexpr Symbolic() {
    for (int i = 0; i < 16; ++i) {
      lanes[i].terms[0] = static_cast<uint8_t>(i);
      lanes[i].count = 1;
    }
  }
};

constexpr Expression Sum(const Expression& x, const Expression* y, const Update& u) {
  Expression e = x;
  if (y != nullptr) {
    for (int i = 0; i < y->count; ++i) e.terms[e.count++] = y->terms[i];
    e.constant = static_cast<uint8_t>(e.constant + y->constant);
    e.feedback = e.feedback || y->feedback;
  }
  e.constant = static_cast<uint8_t>(e.constant + u.add);
  e.feedback = e.feedback || u.feedback;
  return e;
}

// Applies one group of updates that all read the state from before the group.
constexpr Symbolic ApplyGroup(const Symbolic& old, const Update* updates) {
  Symbolic next = old;
  for (int i = 0; i < 4; ++i) {
    const Update& u = updates[i];
    next.lanes[u.dest] = Sum(old.lanes[u.dest], u.b == kNone ? nullptr : &old.lanes[u.b], u);
  }
  return next;
}

constexpr RemixPlan ToPlan(const Symbolic& s) {
  RemixPlan plan{};
  for (int lane = 0; lane < 16; ++lane) {
    for (int t = 0; t < 4; ++t) plan.terms[t][lane] = s.lanes[lane].terms[t];
    plan.constant[lane] = s.lanes[lane].constant;
    plan.feedbackMask[lane] = s.lanes[lane].feedback ? 0xFF : 0x00;
  }
  return plan;
}

constexpr std::array<RemixPlan, 8> BuildPlans() {
  std::array<RemixPlan, 8> plans{};
  for (int v = 0; v < 6; ++v) plans[v] = ToPlan(ApplyGroup(Symbolic(), kVariants[v]));
  plans[6] = ToPlan(ApplyGroup(ApplyGroup(Symbolic(), kVariants[6]), kTail));
  plans[7] = ToPlan(ApplyGroup(Symbolic(), kTail));
  return plans;
}

constexpr std::array<RemixPlan, 8> kPlans = BuildPlans();

// Every byte's sum starts with the byte itself, and only the variant that runs the tail
// after its own updates adds more than one other byte: the shuffle form relies on both.
constexpr int kWideVariant = 6;
// The feedback byte is the 15th of each block, enciphered with state byte 14. That byte
// only ever adds constants or the feedback to itself, so its whole history follows from the
// enciphered bytes alone: deciphering knows every block's variant before it has the state.
constexpr int kFeedbackLane = 14;
constexpr bool PlansHaveTheShuffleShape() {
  for (int v = 0; v < 8; ++v) {
    for (int lane = 0; lane < 16; ++lane) {
      if (kPlans[v].terms[0][lane] != lane) return false;
      if (v != kWideVariant && kPlans[v].terms[2][lane] != kNoTerm) return false;
    }
    for (int t = 1; t < 4; ++t)
      if (kPlans[v].terms[t][kFeedbackLane] != kNoTerm) return false;
  }
  return true;
}
static_assert(PlansHaveTheShuffleShape());

// What a remix adds to the feedback lane, for every feedback byte.
constexpr std::array<uint8_t, 256> BuildFeedbackLaneSteps() {
  std::array<uint8_t, 256> steps{};
  for (int f = 0; f < 256; ++f) {
    const RemixPlan& plan = kPlans[f & 7];
    steps[f] = static_cast<uint8_t>(plan.constant[kFeedbackLane] + (f & plan.feedbackMask[kFeedbackLane]));
  }
  return steps;
}
constexpr std::array<uint8_t, 256> kFeedbackLaneSteps = BuildFeedbackLaneSteps();

}  // namespace

void RunStreamPortable(const uint8_t* in, uint8_t* out, uint32_t length, uint8_t state[16], bool plainIsInput) {
  const uint8_t* plain = plainIsInput ? in : out;
  uint32_t i = 0;
  for (; i + 16 <= length; i += 16) {
    for (int k = 0; k < 16; ++k) out[i + k] = in[i + k] ^ state[k];
    uint8_t feedback = plain[i + 14];
    ApplyPlan(kPlans[feedback & 7], state, feedback);
  }
  for (uint32_t k = 0; i + k < length; ++k) out[i + k] = in[i + k] ^ state[k];
}

namespace {

#ifdef MIRAVELL_HAVE_SHUFFLE
struct PlanVectors {
  __m128i terms[4], constant, feedbackMask;
};

void LoadPlans(PlanVectors plans[8]) {
  auto load = [](const std::array<uint8_t, 16>& bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
  };
  for (int v = 0; v < 8; ++v) {
    for (int t = 0; t < 4; ++t) plans[v].terms[t] = load(kPlans[v].terms[t]);
    plans[v].constant = load(kPlans[v].constant);
    plans[v].feedbackMask = load(kPlans[v].feedbackMask);
  }
}

// One remix by plan in a register: the state plus shuffles of itself, the constant and the
// masked feedback (broadcast in every byte).
__attribute__((target("ssse3"))) inline __m128i RemixVector(__m128i s, const PlanVectors& p, __m128i feedback,
                                                           bool wide) {
  __m128i sum = _mm_add_epi8(s, _mm_shuffle_epi8(s, p.terms[1]));
  if (wide) sum = _mm_add_epi8(sum, _mm_add_epi8(_mm_shuffle_epi8(s, p.terms[2]), _mm_shuffle_epi8(s, p.terms[3])));
  return _mm_add_epi8(sum, _mm_add_epi8(p.constant, _mm_and_si128(feedback, p.feedbackMask)));
}

// The state stays in one register and each remix is one to three shuffles and a few adds.
// The feedback of each block is known before its state: from the plain input when
// enciphering, from the enciphered input and the feedback lane's own short history when
// deciphering, so the remixes form a chain of their own and blocks stream through.
template <bool kPlainIsInput>
__attribute__((target("ssse3"))) void StreamShuffle(const PlanVectors* plans, const uint8_t* in, uint8_t* out,
                                                    uint32_t blocks, __m128i& s, uint8_t feedbackLane) {
  for (uint32_t b = 0; b < blocks; ++b) {
    __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in) + b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + b, _mm_xor_si128(data, s));
    uint8_t feedback = kPlainIsInput ? in[16 * b + kFeedbackLane] : in[16 * b + kFeedbackLane] ^ feedbackLane;
    if (!kPlainIsInput) feedbackLane = static_cast<uint8_t>(feedbackLane + kFeedbackLaneSteps[feedback]);
    unsigned variant = feedback & 7u;
    s = RemixVector(s, plans[variant], _mm_set1_epi8(static_cast<char>(feedback)), variant == kWideVariant);
  }
}

__attribute__((target("ssse3"))) void RunStreamShuffle(const uint8_t* in, uint8_t* out, uint32_t length,
                                                       uint8_t state[16], bool plainIsInput) {
  PlanVectors plans[8];
  LoadPlans(plans);
  __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  uint32_t blocks = length / 16;
  if (plainIsInput)
    StreamShuffle<true>(plans, in, out, blocks, s, 0);
  else
    StreamShuffle<false>(plans, in, out, blocks, s, state[kFeedbackLane]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s);
  uint32_t i = blocks * 16;
  for (uint32_t k = 0; i + k < length; ++k) out[i + k] = in[i + k] ^ state[k];
}

bool HasShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

const std::array<RemixPlan, 8>& RemixPlans() { return kPlans; }

void ApplyPlan(const RemixPlan& plan, uint8_t state[16], uint8_t feedback) {
  uint8_t old[16];
  std::memcpy(old, state, 16);
  for (int lane = 0; lane < 16; ++lane) {
    uint8_t value = static_cast<uint8_t>(plan.constant[lane] + (feedback & plan.feedbackMask[lane]));
    for (int t = 0; t < 4; ++t)
      if (plan.terms[t][lane] != kNoTerm) value = static_cast<uint8_t>(value + old[plan.terms[t][lane]]);
    state[lane] = value;
  }
}

void RunStream(const uint8_t* in, uint8_t* out, uint32_t length, uint8_t state[16], bool plainIsInput) {
#ifdef MIRAVELL_HAVE_SHUFFLE
  if (HasShuffle()) {
    RunStreamShuffle(in, out, length, state, plainIsInput);
    return;
  }
#endif
  RunStreamPortable(in, out, length, state, plainIsInput);
}

}  // namespace gsecret
