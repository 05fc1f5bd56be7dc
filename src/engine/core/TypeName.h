#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The full name of a type with its namespaces joined by dots
/// ("Velmo.Manager"), as players and logs see it.
std::string DottedTypeName(const std::type_info& type);

template <class T>
const std::string& DottedTypeName() {
  static const std::string NAME = DottedTypeName(typeid(T));
  return NAME;
}

}  // namespace engine
