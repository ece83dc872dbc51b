// text entry box
if (active)
{
    if (string_length(keyboard_string) > 12)
        keyboard_string = string_copy(keyboard_string, 1, 12);
    name = keyboard_string;
    if keyboard_check_pressed(vk_enter) { active = false; io_clear(); }
    if keyboard_check_pressed(vk_backspace) && string_length(keyboard_string) > 0 then
        keyboard_string = string_delete(keyboard_string, string_length(keyboard_string), 1);
}
if (mouse_check_button_pressed(mb_left))
{
    if (point_in_rectangle_fake(mouse_x, mouse_y, bbox_left, bbox_top, bbox_right, bbox_bottom))
        active = !active;
}
if mouse_wheel_up() zoom *= 1.1 else if mouse_wheel_down() zoom /= 1.1;
if (keyboard_check(vk_shift)) and (keyboard_check_pressed(ord("S"))) { screen_save("screenshot.png") }
cursor_sprite = spr_cursor
window_set_cursor(cr_none)
