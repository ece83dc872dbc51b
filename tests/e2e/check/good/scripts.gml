#define scr_grid_clear
// scr_grid_clear(w, h): empties the grid.
var i, j;
for (i = 0; i < argument0; i += 1)
    for (j = 0; j < argument1; j += 1)
        grid[i, j] = 0
#define scr_menu_key
switch (keyboard_key)
{
case vk_up: case ord('W'):
    sel -= 1
    if sel < 0 sel = items - 1
    break
case vk_down:
    sel = (sel + 1) mod items;
    break;
case vk_enter:
    script_execute(action[sel], sel)
    exit
default:
    sound_play(snd_beep)
}
#define scr_text
globalvar msg;
msg = "Press 'Z' to jump
and 'X' to shoot";
msg2 = 'He said "go"'
draw_text(view_xview[0] + 16, view_yview[0] + $10, msg)
repeat (3) { n = n * 2 div 3 }
do { k += 1 } until (k >= 10 || not visible)
while (instance_exists(100001)) with (100001) instance_destroy()
(obj_player).x = 32; 100002.visible = false
return -(-1)
