#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmo {

/// Holds the references of a mesh for scene data; nothing reads them.
class TargetMesh : public engine::Behaviour {
 public:
  enum class MeshType { MeshRenderer = 0, SkinnedMeshRenderer = 1 };

  MeshType Type = MeshType::MeshRenderer;
  engine::Ref<engine::Component> MeshRenderer;
  engine::Ref<engine::Component> MeshFilter;
  engine::Ref<engine::Component> SkinnedMeshRenderer;
};

}  // namespace Velmo
