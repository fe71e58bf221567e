#pragma once
// Reads glTF 2.0 files (.glb, or .gltf with its buffers) into ModelData. The one place where the
// file's right-handed frame becomes the engine's left-handed one: every position, direction,
// rotation and matrix is mirrored across X (the model's right, -X in glTF, becomes the engine's
// +X), and triangles are rewound so they still face out.
//
// A file is checked whole before anything is made: a truncated file, a missing buffer, an
// accessor reaching past its buffer, a skin without joints, a vertex naming a joint its skin lacks,
// a rotation that is not a unit quaternion, ... each gives an error naming what is wrong.

#include "platform/render/ModelData.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// The model, or null with `error` set ("node 3 \"Hand.R\": rotation is not a unit quaternion").
std::shared_ptr<const ModelData> loadGltfFile(const std::filesystem::path& file, std::string name, std::string& error);
/// The same from the bytes of a .glb file.
std::shared_ptr<const ModelData> loadGlb(const std::vector<std::uint8_t>& bytes, std::string name, std::string& error);

} // namespace platform
