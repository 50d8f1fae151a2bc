/*
 * Parses JSON text with bounded nesting and reads files as text. Both public parsers go through
 * parse_bounded, which runs the library's event parser against BoundedSax; that counts open
 * containers and passes each event on to the library's tree builder. Library exceptions are turned
 * into LoadError on the way out, while the depth check throws a LoadError that no handler there
 * catches.
 */
#include "engine/json_limits.hpp"

#include <fstream>
#include <sstream>

namespace zd {
namespace {

// The library's own tree builder, with a depth count in front of it.
template <class J>
class BoundedSax {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  // The true makes the tree builder throw on errors. With false it would only flag them, and
  // parse_bounded, which ignores sax_parse's result, would return an incomplete value.
  BoundedSax(J& result, const std::string& source, int max_depth)
      : dom_(result, true), source_(source), max_depth_(max_depth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool key(string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) {
    // Counted before the builder sees the container, so a level too deep is never built.
    deeper();
    return dom_.start_object(n);
  }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    deeper();
    return dom_.start_array(n);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t pos, const std::string& token, const Exception& ex) {
    return dom_.parse_error(pos, token, ex);
  }

 private:
  // With a limit of 2, [[1]] passes and [[[1]]] throws at its third bracket. Siblings add nothing,
  // because each closing bracket counts back down.
  void deeper() {
    if (++depth_ > max_depth_)
      throw LoadError(source_ + ": nested deeper than " + std::to_string(max_depth_) + " levels");
  }

  nlohmann::detail::json_sax_dom_parser<J> dom_;
  // A reference is enough: the object lives only inside parse_bounded, while the caller's string
  // exists.
  const std::string& source_;
  int max_depth_;
  int depth_ = 0;
};

template <class J>
J parse_bounded(std::string_view text, const std::string& source, int max_depth) {
  J result;
  BoundedSax<J> sax(result, source, max_depth);
  try {
    // Parsing is strict by default, so text after the value is an error as well.
    J::sax_parse(text.begin(), text.end(), &sax);
  } catch (const typename J::parse_error& e) {
    throw LoadError(source + ": not valid JSON: " + e.what());
  } catch (const typename J::out_of_range& e) {
    // Numbers beyond a double's range ("1e400") end up here.
    throw LoadError(source + ": a number is out of range: " + e.what());
  } catch (const typename J::exception& e) {
    // This is the base of the two types above, so its handler has to come last.
    throw LoadError(source + ": cannot be read as JSON: " + e.what());
  }
  return result;
}

}  // namespace

Json parse_json_bounded(std::string_view text, const std::string& source, int max_depth) {
  return parse_bounded<Json>(text, source, max_depth);
}

OrderedJson parse_ordered_json_bounded(std::string_view text, const std::string& source, int max_depth) {
  return parse_bounded<OrderedJson>(text, source, max_depth);
}

std::string read_text_file(const std::filesystem::path& file) {
  // Only regular files are data: a FIFO would block the read forever and a
  // device node could stream without end, so both are refused before opening.
  std::error_code ec;
  // A missing file does not throw here; it passes both checks and fails at the open below. Links
  // are followed, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) throw LoadError(file.string() + ": is a folder, not a file");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw LoadError(file.string() + ": is not a regular file (a device, pipe or socket)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string() + ": cannot be read");
  std::stringstream ss;
  // An empty file sets the stream's fail bit, but str() still answers an empty string.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zd
