// An example script for Scrivelle: ./run without a script opens a fresh
// copy of it in build/, so change it as you like. Things to try:
//   - type "dr" and wait half a second: the built-in functions popup
//     lists the draw_ functions, and Tab inserts one with its
//     parameters. Ctrl+F opens that popup at once, Ctrl+G the one of
//     the constants and variables;
//   - choose "Other" on the "Applies to" bar and click OK: the whole
//     script is wrapped in with(other) { ... };
//   - close the window: the text is written back to this file.
/* Comments are green and in italics, keywords in bold. */
var dist;
dist = point_distance(x, y, mouse_x, mouse_y);
if (dist < 64)
{
    speed = 0;
    show_message('Caught at ' + string(round(x)) + ', ' + string(round(y)));
}
else
{
    direction = point_direction(x, y, mouse_x, mouse_y);
    speed = min(speed + 0.5, 8);
    image_angle = direction;
}