// Which axes an on-screen joystick reports.
#pragma once

namespace Fix {

enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

}  // namespace Fix
