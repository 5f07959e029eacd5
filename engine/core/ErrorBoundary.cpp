/*
 * Turns the exception being handled into one error line in the log. Both report functions go
 * through Write, which adds the component's type and the object's path where there are any.
 */
#include "engine/core/ErrorBoundary.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The bare throw raises the current exception again to learn its type; with none being handled it
// would end the program.
std::string CurrentError() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

void Write(std::string_view step, const std::string& who, const GameObject* object) {
  std::string line(step);
  if (!who.empty()) line += " of " + who;
  if (object) line += " on " + object->Path();
  line += " failed: " + CurrentError();
  Log::Error(line);
}

}  // namespace

std::string ErrorBoundary::TypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Local classes read "f()::Name", namespaced ones "ns::Name".
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ErrorBoundary::Report(std::string_view step, const Component* owner) {
  if (!owner) return Write(step, "", nullptr);
  Write(step, TypeName(*owner), &owner->GetGameObject());
}

void ErrorBoundary::ReportFor(std::string_view step, const GameObject* object) { Write(step, "", object); }

}  // namespace engine
