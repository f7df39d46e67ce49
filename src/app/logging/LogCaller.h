#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace velmora {

// Who wrote a log line: the calling member's name, its source file and line.
struct LogCaller {
  std::string member;
  std::string file;
  int line = 0;

  // From the compiler's view of the call site; the member is the bare name of
  // the enclosing function ("RunSafeAsync"), also inside its lambdas.
  static LogCaller From(const std::source_location& location);
};

// The bare member name in a compiler's function signature:
// "void velmora::Foo::RunSafeAsync(int) const" gives "RunSafeAsync", a lambda
// inside it gives the same, a constructor gives the class name. A text that is
// no signature comes back unchanged.
std::string MemberNameOf(std::string_view functionSignature);

}  // namespace velmora
