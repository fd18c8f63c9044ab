#include "platform/settings.h"

int main() {
    platform::settings();
}
