/*
 * Parses the ZIP list with a small forward-only scanner and, separately, picks the size class for
 * an extent. ParseZipList drives the Scanner, whose position is the only parsing state, and turns
 * each false it returns into an error text. Broken syntax ends the parse, and the points found so
 * far stay in the output; an entry that is well formed but has missing or bad values is only
 * counted as skipped.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "tools/cartbuild/CartBuild.h"

namespace zw::cartbuild {

namespace {

// A scanner for the flat objects of the list: string keys, string or number
// values, no nesting.
class Scanner {
 public:
  // Keeps a reference, so the text must outlive the scanner.
  explicit Scanner(const std::string& text) : s_(text) {}

  void SkipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ >= s_.size();
  }
  // Moves past the character only on a match, so a caller can try one character and then another
  // at the same place.
  bool Eat(char c) {
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Find(char c) {
    size_t at = s_.find(c, pos_);
    if (at == std::string::npos) return false;
    // Continues just behind the match, which steps over any prefix before the list.
    pos_ = at + 1;
    return true;
  }
  bool String(std::string& out) {
    out.clear();
    if (!Eat('"')) return false;
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (pos_ >= s_.size()) return false;
        char e = s_[pos_++];
        // Other escapes lose only their backslash, which is right for a quote or a backslash.
        out += (e == 'n') ? '\n' : (e == 't') ? '\t' : e;  // codes hold no other escapes
      } else {
        out += c;
      }
    }
    return false;
  }
  // A value: a string, or the text of a number / literal up to ',' or '}'.
  bool Value(std::string& out, bool& isString) {
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '"') {
      isString = true;
      return String(out);
    }
    isString = false;
    size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '}' &&
           !std::isspace(static_cast<unsigned char>(s_[pos_])))
      ++pos_;
    // The ending ',' or '}' is not consumed, because the caller decides by it whether the object
    // goes on.
    out.assign(s_, start, pos_ - start);
    return !out.empty();
  }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

bool ToNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "40.8N" fails, and so do "nan" and values too large for a
  // double.
  return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

bool ParseZipList(const std::string& text, std::vector<ZipPoint>& points, size_t& skipped,
                  std::string& error) {
  points.clear();
  skipped = 0;
  Scanner in(text);
  if (!in.Find('[')) {
    error = "no list of ZIP points found";
    return false;
  }
  if (in.Eat(']')) return true;
  for (;;) {
    if (!in.Eat('{')) {
      error = "ZIP list: an object was expected";
      return false;
    }
    ZipPoint p;
    // goodValues remembers a bad coordinate even if the same key comes again with a good one.
    // Without bad values, the last of repeated keys counts.
    bool haveLat = false, haveLon = false, goodValues = true;
    if (!in.Eat('}')) {
      for (;;) {
        std::string key, value;
        bool isString = false;
        if (!in.String(key) || !in.Eat(':') || !in.Value(value, isString)) {
          error = "ZIP list: broken entry";
          return false;
        }
        if (key == "zipCode") {
          // Kept as text, so the leading zeros of a code like "00501" survive. Quoted and bare
          // values are treated alike, for coordinates too.
          p.code = value;
        } else if (key == "latitude") {
          haveLat = ToNumber(value, p.latitude);
          goodValues = goodValues && haveLat;
        } else if (key == "longitude") {
          haveLon = ToNumber(value, p.longitude);
          goodValues = goodValues && haveLon;
        }
        if (in.Eat('}')) break;
        if (!in.Eat(',')) {
          error = "ZIP list: broken entry";
          return false;
        }
      }
    }
    // The limits themselves are valid. An empty object ends up in the other branch, as it has no
    // code.
    if (!p.code.empty() && haveLat && haveLon && goodValues && std::fabs(p.latitude) <= 90 &&
        std::fabs(p.longitude) <= 180) {
      points.push_back(std::move(p));
    } else {
      ++skipped;
    }
    // Whatever follows the closing bracket, such as a semicolon, is not looked at.
    if (in.Eat(']')) return true;
    if (!in.Eat(',')) {
      error = "ZIP list: ',' or ']' expected";
      return false;
    }
    if (in.Eat(']')) return true;  // a trailing comma
  }
}

int SizeClassForExtent(double extent) {
  static constexpr double kPointClassLimits[5] = {360, 50, 10, 2, 0.4};
  int sizeClass = 0;
  for (int c = 1; c < 5; ++c) {
    // The limits fall, so the last one that passes is the deepest class. An extent of 0.05 needs
    // 1: the limit 2 passes and 0.4 does not, giving class 3. An extent of 3 needs 60, which none
    // of these passes, so class 0 remains.
    if (kPointClassLimits[c] >= 20.0 * extent) sizeClass = c;
  }
  return sizeClass;
}

}  // namespace zw::cartbuild
