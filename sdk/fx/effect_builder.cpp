/*
 * Gathers shaders, parameters and techniques in three vectors, then writes them out big-endian in
 * the order they were added. The index each Add method returns is that position, and it is what
 * passes and parameter-valued states store, so Build keeps the order and drops no entry. Build
 * leaves the builder unchanged and can be called again after further additions.
 */
#include "sdk/fx/effect_builder.h"

#include "base/blob.h"

namespace fx {

namespace {

void WriteName(ByteWriter& w, const std::string& name) {
  w.BE16(uint16_t(name.size()));
  w.Bytes(name.data(), name.size());
}

}  // namespace

int32_t EffectBuilder::AddShader(d3d::ShaderStage stage, uint32_t code, std::string glsl) {
  shaders_.push_back({stage, code, std::move(glsl)});
  return int32_t(shaders_.size() - 1);
}

uint32_t EffectBuilder::AddParameter(ParameterSpec parameter) {
  parameters_.push_back(std::move(parameter));
  return uint32_t(parameters_.size() - 1);
}

// Each register becomes one row of four words: count 3 gives rows 3, registerCount 3 and twelve
// zero words, while elementCount stays 1.
uint32_t EffectBuilder::AddVector(std::string name, RegisterFile file, uint16_t reg, uint16_t count,
                                  bool shared) {
  ParameterSpec p;
  p.name = std::move(name);
  p.rows = uint8_t(count);
  p.columns = 4;
  p.shared = shared;
  p.registerFile = file;
  p.registerIndex = reg;
  p.registerCount = count;
  p.initialWords.assign(size_t(count) * 4, 0);
  return AddParameter(std::move(p));
}

uint32_t EffectBuilder::AddTechnique(TechniqueSpec technique) {
  techniques_.push_back(std::move(technique));
  return uint32_t(techniques_.size() - 1);
}

std::vector<uint8_t> EffectBuilder::Build() const {
  ByteWriter w;
  // One shader with GLSL switches the whole effect to the longer shader record, so this is settled
  // before the magic is written; shaders without source then write length 0.
  bool glsl = false;
  for (const auto& s : shaders_) glsl = glsl || !s.glsl.empty();
  w.BE32(glsl ? kEffectMagicGlsl : kEffectMagic);
  w.BE32(uint32_t(shaders_.size()));
  for (const auto& s : shaders_) {
    w.BE32(uint32_t(s.stage));
    w.BE32(s.code);
    if (glsl) {
      w.BE32(uint32_t(s.glsl.size()));
      w.Bytes(s.glsl.data(), s.glsl.size());
    }
  }
  w.BE32(uint32_t(parameters_.size()));
  for (const auto& p : parameters_) {
    WriteName(w, p.name);
    w.U8(p.parameterClass);
    w.U8(p.t);
    w.U8(p.u);
    w.U8(p.rows);
    w.U8(p.columns);
    w.BE16(p.elementCount);
    w.U8(p.flagField);
    w.BE16(p.extension);
    w.U8(p.shared ? 1 : 0);
    w.U8(uint8_t(p.registerFile));
    w.BE16(p.registerIndex);
    w.BE16(p.registerCount);
    // Works on a copy because Build is const; a parameter without initial words goes out with size
    // 1 and a single zero.
    std::vector<uint32_t> words = p.initialWords;
    if (words.empty()) words.push_back(0);
    w.BE16(uint16_t(words.size()));
    for (uint32_t v : words) w.BE32(v);
  }
  w.BE32(uint32_t(techniques_.size()));
  for (const auto& t : techniques_) {
    WriteName(w, t.name);
    w.BE32(uint32_t(t.passes.size()));
    for (const auto& pass : t.passes) {
      // -1 for no shader goes out as 0xFFFFFFFF, the same bits as the i32.
      w.BE32(uint32_t(pass.vertexShader));
      w.BE32(uint32_t(pass.pixelShader));
      w.BE32(uint32_t(pass.renderStates.size()));
      for (const auto& s : pass.renderStates) {
        w.U8(uint8_t(s.kind));
        w.BE32(s.selector);
        w.BE32(s.value);
      }
      w.BE32(uint32_t(pass.samplerStates.size()));
      for (const auto& s : pass.samplerStates) {
        w.U8(uint8_t(s.kind));
        w.BE16(s.sampler);
        w.BE16(uint16_t(s.selector));
        w.BE32(s.value);
      }
    }
  }
  return w.Take();
}

}  // namespace fx
