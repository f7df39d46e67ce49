#pragma once

#include <memory>
#include <vector>

#include "engine/scene/content/IContentLoader.h"

// The built-in loaders of the content system, by type word:
//   "text"     TextAsset (the file's text, as it is)
//   "texture"  Texture2D (PNG or JPEG)
//   "audio"    AudioClip (WAV, Ogg Vorbis or MPEG audio)
//   "prefab"   Prefab (a glTF 2.0 model, .gltf or .glb), with a mesh collider
//              on every object that has a mesh, so that a loaded model
//              answers ray casts
namespace engine::content_loaders {

std::shared_ptr<IContentLoader> Text();
std::shared_ptr<IContentLoader> Texture();
std::shared_ptr<IContentLoader> Audio();
std::shared_ptr<IContentLoader> Prefab();
std::vector<std::shared_ptr<IContentLoader>> BuiltIn();

}  // namespace engine::content_loaders
