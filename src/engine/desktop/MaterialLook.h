#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Texture2D;

// Blend factors by the engine's numbering (the values materials store in
// _SrcBlend / _DstBlend).
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// Which faces are not drawn (the engine's _Cull values).
enum class CullFace { Off = 0, Front = 1, Back = 2 };

// How one material slot is drawn, resolved from the material and the
// renderer's property block (whose values win):
//  - colour: _Color when the shader declares it (white otherwise);
//    texture: _MainTex; emission: _EmissionColor, added after lighting;
//  - lit unless the shader is one of the unlit families ("Unlit/...",
//    "Sprites/...", "UI/...", "Hidden/Internal-Colored");
//  - transparent (blended, drawn after the opaque queue, back to front) when
//    the render queue is 3000 or more, an alpha-blend keyword is on
//    (_ALPHABLEND_ON, _ALPHAPREMULTIPLY_ON) or _Mode is 2 or 3;
//  - blend factors from _SrcBlend / _DstBlend; a transparent material left at
//    One / Zero blends by source alpha (One / OneMinusSrcAlpha when
//    premultiplied);
//  - depth writes from _ZWrite, else on for opaque and off for transparent;
//  - culling from _Cull, else back faces; alpha test (_ALPHATEST_ON) against
//    _Cutoff.
struct MaterialLook {
  Color color = Color::White();
  Color emission = Color::Clear();
  std::shared_ptr<Texture2D> texture;
  bool lit = true;
  bool transparent = false;
  bool blend = false;
  BlendFactor source = BlendFactor::One;
  BlendFactor destination = BlendFactor::Zero;
  bool depthWrite = true;
  CullFace cull = CullFace::Back;
  bool alphaTest = false;
  float cutoff = 0.5f;
  int queue = 2000;

  // Sorted back to front (the engine's transparent range starts above 2500).
  bool SortsBackToFront() const { return transparent || queue > 2500; }

  static MaterialLook Resolve(const Material& material, const MaterialPropertyBlock* block);
};

}  // namespace engine
