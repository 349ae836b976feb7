// The shipped data sets (data/NAME.csv, columns x and y) for the tests.
#ifndef HXPP_TESTS_ANALYSIS_DATA_SETS_H
#define HXPP_TESTS_ANALYSIS_DATA_SETS_H

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace analysis_test {

struct Points {
  std::vector<double> x, y;
  std::int32_t n() const { return static_cast<std::int32_t>(x.size()); }
};

inline Points read_data(const std::string &name) {
  std::ifstream in(std::string(HXPP_DATA) + "/" + name + ".csv");
  std::string line, x, y;
  std::getline(in, line);  // the header x,y
  Points p;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    p.x.push_back(std::stod(x));
    p.y.push_back(std::stod(y));
  }
  return p;
}

}  // namespace analysis_test

#endif
