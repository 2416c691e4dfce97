// The emission (kind 0) and its two spawn steps: the starting velocity
// inside a cone and the starting place on the group's emission shape.
#include <cmath>

#include "engine/math/rotation.h"
#include "render/effects/ctrp/detail/element_access.h"
#include "sdk/crt/crt.h"

using namespace ctrp_detail;

namespace {

// The shape kinds of the emission block.
enum EmitShape : uint32_t {
  kShapeSphere = 0,
  kShapeCircleXZ = 1,
  kShapeCircleXY = 2,
  kShapeCircleYZ = 3,
  kShapeLineX = 4,
  kShapeLineY = 5,
  kShapeLineZ = 6,
  kShapeBoxFaces = 7,
  kShapeGrid = 8,
  kShapeRing = 9,
};
// InitItemVelocity puts this in place of a zero axis mask. It tests bits 1, 2 and 4, so all three
// turns then run.
constexpr uint32_t kAllTurnAxes = 15;
constexpr uint32_t kLineMirrorBelow = 0x8000;

float TurnAngle(float draw, float h) { return (draw * h) * kCtrpAngleScale; }

// Makes a seed for a local random sequence: the product wraps modulo 2^32 and e->randomWord is
// only read. Each call uses up one crt::rand() value, so adding or moving a call changes the later
// draws.
uint32_t RandomTimesWord(const EffectElement* e) { return e->randomWord * uint32_t(crt::rand()); }

// Picks one axis as the face and spreads the point over the other two. Each axis has a pair in
// shape: on the face axis the first value is the distance and the second its random spread, while
// on the others their sum scales a signed draw. With a first draw of 100, q is 10000, (q >> 8) % 3
// is 0 and X is the face; q & 0x10 is set, so a used X pair also mirrors it.
Vector4 BoxFacePoint(EffectElement* e, const EffectEmissionBlock& b) {
  const float* s = b.shape;
  const bool used[3] = {NotZero(s[0]) || NotZero(s[1]), NotZero(s[2]) || NotZero(s[3]),
                        NotZero(s[4]) || NotZero(s[5])};
  const uint32_t first = uint32_t(crt::rand());
  const uint32_t q = first * first;
  uint32_t local = RandomTimesWord(e);
  const int usedCount = int(used[0]) + int(used[1]) + int(used[2]);
  uint32_t face = (q >> 8) % 3;
  // With exactly two pairs in use the unused axis becomes the face. Its pair is zero, so its
  // coordinate is 0 and the points fill a flat rectangle.
  if (usedCount == 2) face = !used[0] ? 0 : (!used[1] ? 1 : 2);
  const uint32_t g = (face + 1) % 3;
  const uint32_t h = (face + 2) % 3;
  float coordinate[3] = {0.0f, 0.0f, 0.0f};
  coordinate[g] = (s[2 * g] + s[2 * g + 1]) * RandomSigned(&local);
  coordinate[h] = (s[2 * h] + s[2 * h + 1]) * RandomSignedGlobal();
  coordinate[face] = std::fma(s[2 * face + 1], RandomSigned(&e->randomWord), s[2 * face]);
  // The mirror is chosen by the X pair whatever the face axis.
  if (used[0] && (q & 0x10) != 0) coordinate[face] = coordinate[face] * kCtrpMirrorFactor;
  return {coordinate[0], coordinate[1], coordinate[2], 1.0f};
}

Vector4 GridPoint(EffectElement* e, const EffectEmissionBlock& b, uint32_t index) {
  const float* s = b.shape;
  uint32_t local = RandomTimesWord(e);
  int32_t cols = TruncateSaturating(s[2]);
  // Both branches divide by cols, so it must be at least 1.
  if (cols <= 0) cols = 1;
  // A positive s[4] picks a random column and random offsets along Y and Z. Otherwise the place
  // follows from the slot index alone.
  if (s[4] > 0.0f) {
    const float z = s[0] * RandomSigned(&local);
    const uint32_t k = RandomStepGlobal() >> 3;
    const uint32_t m = k % uint32_t(cols);
    const float centre = (float(cols - 1) * kCtrpColumnCentring) * s[1];
    const float x = std::fma(float(m), s[1], -centre);
    const float y = s[3] * RandomSigned(&e->randomWord);
    return {x, y, z, 1.0f};
  }
  const uint32_t n = Capacity(e);
  uint32_t rows = n / uint32_t(cols);
  // Fewer items than columns leave no row: one row serves.
  if (rows == 0) rows = 1;
  // Slots fill column by column. With a capacity of 10 and 3 columns, rows is 3: index 7 lands in
  // column 2, row 1, while index 9 would open column 3 and is moved to column 2, row 3.
  uint32_t col = index / rows;
  uint32_t row = index - col * rows;
  if (col >= uint32_t(cols)) {
    col = uint32_t(cols - 1);
    row = row + rows;
  }
  const float x = s[1] * std::fma(-float(cols - 1), kCtrpCentring, float(col));
  // s[0] is shared out over the rows, so more rows give a smaller step, whereas s[1] is the column
  // step itself.
  const float z = std::fma(-float(rows - 1), kCtrpCentring, float(row)) * (s[0] / float(rows));
  return {x, 0.0f, z, 1.0f};
}

// Spaces the slots evenly round a circle of radius s0 without a random draw, so a reused slot
// returns to the same place. With a capacity of 8, index 2 sits at a quarter of kAnglePeriod.
Vector4 RingPoint(const EffectElement* e, const EffectEmissionBlock& b, uint32_t index) {
  const uint32_t capacity = Capacity(e);
  const uint32_t n = capacity == 0 ? 1 : capacity;
  const float a = WrapAngleOnce((kAnglePeriod / float(n)) * float(index));
  const float s0 = b.shape[0], s1 = b.shape[1];
  Vector4 v{s0, 0.0f, 0.0f, 1.0f};
  // s1 selects the axis by exact comparison; with a value that matches none of the three, the
  // point stays at (s0, 0, 0).
  if (s1 == 0.0f) {
    RotateY(&v, a);
  } else if (s1 == 1.0f) {
    RotateZ(&v, a);
  } else if (s1 == kCtrpSignedStretch) {
    // A turn about X would not move a point on the X axis, so this case starts on Y.
    v = {0.0f, s0, 0.0f, 1.0f};
    RotateX(&v, a);
  }
  return v;
}

}  // namespace

// Turns the unit X vector by random angles, then by the emission frame and the group's transform,
// and scales it by the speed. Parameters 4 and 5 give the speed and its spread, 6 the cone width
// and 7 the axis mask.
void InitItemVelocity(EffectElement* e, EffectItemStore**, uint32_t index) {
  EffectGroupRecord* d = Record(e);
  uint32_t local = e->randomWord;
  const float base = GetParamFloat(e, 4);
  const float spread = GetParamFloat(e, 5);
  const float speed = NotZero(spread) ? std::fma(spread, RandomForItem(e), base) : base;
  Vector4 v{1.0f, 0.0f, 0.0f, 1.0f};
  Matrix4 m = Identity();
  const float h = kCtrpCentring * GetParamFloat(e, 6);
  if (h == 0.0f) {
    m = d->emissionFrame;
  } else {
    uint32_t mask = GetParamInt64(e, 7);
    // A mask of 5, for example, turns about Z and X and skips Y together with its draw.
    if (mask == 0) mask = kAllTurnAxes;
    Matrix4 r;
    if (mask & 1) {
      MatrixRotationZ(&r, TurnAngle(RandomSigned(&local), h));
      MatrixMultiplyInPlace(&m, r);
    }
    if (mask & 2) {
      MatrixRotationY(&r, TurnAngle(RandomSignedGlobal(), h));
      MatrixMultiplyInPlace(&m, r);
    }
    if (mask & 4) {
      uint32_t seeded = uint32_t(crt::rand());
      MatrixRotationX(&r, TurnAngle(RandomSigned(&seeded), h));
      MatrixMultiplyInPlace(&m, r);
    }
    MatrixMultiplyInPlace(&m, d->emissionFrame);
  }
  // v has w = 1, so a translation left in the group's transform would be added to the direction.
  // The scale stays in, and v is not normalised afterwards, so it changes the speed too.
  const Matrix4 g = WithoutTranslation(Transform(e));
  MatrixMultiplyInPlace(&m, g);
  v = Times(v, m);
  EffectItem& item = Items(e)[index];
  StoreHomogeneousB(&item, Vector4{v.x * speed, v.y * speed, v.z * speed, 1.0f});
  // Stores the spawn orientation, without the random cone turn, for MoveItems to use. The matrix
  // channel may be absent, hence the null test.
  if (d->header.drawMode == 2) {
    if (Matrix4* orientation = GetItemMatrix(Group(e), index)) *orientation = Product(d->emissionFrame, g);
  }
}

// Builds the point in the shape's own space, then adds the record's offset and the group's
// translation. The group's rotation and scale are not applied to the shape.
void InitItemPosition(EffectElement* e, EffectItemStore**, uint32_t index) {
  EffectGroupRecord* d = Record(e);
  const EffectEmissionBlock& b = d->emission;
  const float u = RandomUnit(&e->randomWord);
  // Radii 2 and 6 with u = 0.25 give r = 3. The draw is made for every shape, even those that
  // ignore r.
  const float r = b.innerRadius + (b.outerRadius - b.innerRadius) * u;
  Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
  switch (b.shapeKind) {
    case kShapeSphere: {
      uint32_t local = RandomTimesWord(e);
      v.x = RandomSignedGlobal();
      v.y = RandomForItem(e);
      v.z = RandomSigned(&local);
      Vec3Normalize(&v);
      v.x = v.x * r;
      v.y = v.y * r;
      v.z = v.z * r;
      break;
    }
    case kShapeCircleXZ:
    case kShapeCircleXY:
    case kShapeCircleYZ: {
      const float a = WrapAngleOnce(RandomSignedGlobal() * kAnglePeriod);
      if (b.shapeKind == kShapeCircleYZ) {
        v = {0.0f, r, 0.0f, 1.0f};
        RotateX(&v, a);
      } else {
        v = {r, 0.0f, 0.0f, 1.0f};
        if (b.shapeKind == kShapeCircleXZ)
          RotateY(&v, a);
        else
          RotateZ(&v, a);
      }
      break;
    }
    case kShapeLineX:
    case kShapeLineY:
    case kShapeLineZ: {
      const float length = RandomStepGlobal() < kLineMirrorBelow ? r * kCtrpMirrorFactor : r;
      v = {0.0f, 0.0f, 0.0f, 1.0f};
      if (b.shapeKind == kShapeLineX)
        v.x = length;
      else if (b.shapeKind == kShapeLineY)
        v.y = length;
      else
        v.z = length;
      break;
    }
    case kShapeBoxFaces:
      v = BoxFacePoint(e, b);
      break;
    case kShapeGrid:
      v = GridPoint(e, b, index);
      break;
    case kShapeRing:
      v = RingPoint(e, b, index);
      break;
    // An unknown shape kind keeps the point at the origin, so the item starts at the offset plus
    // the group's translation.
    default:
      break;
  }
  if (b.transformFlag == 0) v = Times(v, d->emissionFrame);
  Vector4 p = v;
  p.x = p.x + d->positionOffset.x;
  p.y = p.y + d->positionOffset.y;
  p.z = p.z + d->positionOffset.z;
  const Matrix4& g = Transform(e);
  p.x = p.x + g.at(3, 0);
  p.y = p.y + g.at(3, 1);
  p.z = p.z + g.at(3, 2);
  StoreHomogeneousA(&Items(e)[index], p);
}

// Walks the store in order and fills free slots until count is used up or the store ends; what
// does not fit is dropped, not carried to the next frame.
void EmitItems(EffectElement* e) {
  EffectGroup* g = Group(e);
  int32_t count = GetParamInt32(e, 0);
  const uint32_t f = Frame(e);
  // On the first frame of the element's window the global generator is mixed into the seed, so a
  // restart need not repeat the same sequence.
  if (f == e->wordA) e->randomWord = WrapAdd(e->randomWord, RandomStepGlobal());
  const int32_t spread = GetParamInt32(e, 1);
  if (spread != 0) {
    const float s = RandomSignedGlobal();
    const float c = std::fma(float(spread), s, kCtrpCentring);
    count = WrapAddSigned(count, TruncateSaturating(c));
  }
  const int32_t period = g->record->emission.emitPeriod;
  if (period > 0) {
    const int32_t elapsed = int32_t(f - e->wordA);
    // The cycle is period + 1 frames: with wordA 10 and a period of 2, items come on frames 10, 13
    // and 16. Zero or a negative period emits on every frame.
    if (SignedRemainder(elapsed, WrapAddSigned(period, 1)) != 0) return;
  }
  const uint32_t n = Capacity(e);
  if (count <= 0 || n == 0) return;
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n && count > 0; ++i) {
    EffectItem& item = items[i];
    if (item.age < item.lifetime) continue;
    const int32_t delay = int32_t(GetItemReuseDelay(g, i));
    // A slot with a delay needs a dead item whose age has reached it. MoveItems does not age dead
    // items: one that died at age 8 passes a delay of 5 but not 20. Skipped slots do not use up
    // count.
    if (delay > 0 && !(item.lifetime == 0 && uint32_t(delay) <= item.age)) continue;
    float life = GetParamFloat(e, 2);
    const float lifeSpread = GetParamFloat(e, 3);
    if (NotZero(lifeSpread)) life = std::fma(lifeSpread, RandomSigned(&e->randomWord), life) + kCtrpCentring;
    // Written as a negation so that NaN is refused as well. The attempt still counts, but the slot
    // is left untouched.
    if (!(life > 0.0f)) {
      if (--count <= 0) return;
      continue;
    }
    // Must come before the two spawn steps, because it clears the channels, including the matrix
    // InitItemVelocity may write. The steps share e->randomWord, so swapping them would change the
    // random results.
    ResetItemSlot(&g->itemStore, i);
    item.lifetime = uint16_t(SaturateToLow32(life));
    item.age = 0;
    InitItemVelocity(e, &g->itemStore, i);
    InitItemPosition(e, &g->itemStore, i);
    // Without this the first motion would be measured from the cleared position instead of the
    // spawn point.
    item.previousPosition = item.position;
    if (--count <= 0) return;
  }
}
