#include "fgen/api/source/advance/pattern/pattern.h"

void CApiPattern::init() {
    AwgFileWave lastApplied = std::move(*this);
    *this = {};
    AwgFileWave::operator=(std::move(lastApplied));
}
