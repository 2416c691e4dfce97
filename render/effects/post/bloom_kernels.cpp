// The Gaussian kernels of the bloom chain's three blur passes.
#include <cmath>
#include <cstdlib>

#include "render/effects/post/bloom_chain.h"
#include "sdk/crt/crt.h"

// Walks a 5 by 5 grid and keeps the points whose distances along both axes add up to no more than
// kKernelBound. A bound of 2 would keep a diamond of 13 of the 25 points. The caller must clear
// both arrays, since unused entries stay untouched.
void BuildGaussianKernel2D(const BloomChain*, int32_t w, int32_t h, Vector4* offsets, Vector4* weights,
                           float scale) {
  const float dx = kMatrixOne / float(w);
  const float dy = kMatrixOne / float(h);
  const float root = float(std::sqrt(kKernelNormaliser));
  uint32_t count = 0;
  float sum = kMatrixZero;
  for (int ii = -2; ii <= 2; ++ii)
    for (int jj = -2; jj <= 2; ++jj) {
      const float i = float(ii), j = float(jj);
      if (std::fabs(j) + std::fabs(i) > kKernelBound) continue;
      if (count == kKernelRegisters) continue;  // mended: the tables hold 16 taps
      offsets[count] = Vector4{i * dx, j * dy, kMatrixZero, kMatrixZero};
      const float r2 = std::fma(j, j, i * i);
      const float g = float(crt::exp(double(r2 * kKernelExponent))) / root;
      weights[count] =
          Vector4{g * kKernelWeight.x, g * kKernelWeight.y, g * kKernelWeight.z, g * kKernelWeight.w};
      // Only the x weights are summed, so after the division they add up to scale; the other
      // components share that divisor and keep their proportions to x.
      sum = sum + weights[count].x;
      ++count;
    }
  if (count == 0 || sum == kMatrixZero) return;  // mended: a zero sum is not divided
  const float q = kMatrixOne / sum;
  for (uint32_t k = 0; k < count; ++k)
    for (int c = 0; c < 4; ++c) weights[k][c] = scale * (q * weights[k][c]);
}

// Writes 15 taps: the centre in entry 0, one side in 1 to 7 and its mirror in 8 to 14. Entry 15 is
// left to the caller. The weights are not normalised, so their total depends on sigma and gain.
void BuildGaussianKernel1D(const BloomChain*, int32_t n, Vector4* offsets, Vector4* weights, float sigma,
                           float gain) {
  const float sigma2 = sigma * sigma;
  const float a = kKernelBound * sigma2;
  const float b = kKernelSigmaRoot * sigma2;
  const float t = kMatrixOne / float(n);
  const float rootB = float(std::sqrt(double(b)));
  const float w0 = (float(crt::exp(double(kKernelCentre / a))) / rootB) * gain;
  offsets[0] = kKernelCentreOffset;
  // The Gaussian weight goes into the first three components; the fourth stays at kMatrixOne for
  // each tap.
  weights[0] = Vector4{w0, w0, w0, kMatrixOne};
  const float r = kMatrixOne / rootB;
  for (int k = 1; k <= 7; ++k) {
    const float x = float(k) * t;
    const float e = float(crt::exp(double(-float(k * k) / a)));
    const float w = (e * r) * gain;
    offsets[k] = Vector4{x, kMatrixZero, kMatrixZero, kMatrixZero};
    weights[k] = Vector4{w, w, w, kMatrixOne};
  }
  for (int k = 1; k <= 7; ++k) {
    const Vector4& o = offsets[k];
    // Tap k is mirrored into entry 7 + k: with n = 170, entry 3 lies at 3/170 and entry 10 at
    // -3/170, with equal weights.
    offsets[7 + k] = Vector4{-o.x, -o.y, -o.z, -o.w};
    weights[7 + k] = weights[k];
  }
}
