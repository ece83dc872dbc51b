// Menu object step
if (keyboard_check_pressed(vk_down)) { sel += 1; sound_play(snd_menu_move); }
if (keyboard_check_pressed(vk_up)) { sel -= 1; sound_play(snd_menu_move); }
if (sel < 0) sel = menu_count - 1;
if (sel >= menu_count) sel = 0;
if (keyboard_check_pressed(vk_enter) || keyboard_check_pressed(vk_space))
{
    switch (sel)
    {
        case 0: room_goto(rm_level1); break;
        case 1: game_load("save.sav"); break;
        case 2: show_message("Made with Game Maker"); break;
        case 3: game_end(); break;
    }
}
// draw part
#define menu_draw
var i, col;
draw_set_halign(fa_center)
for (i = 0; i < menu_count; i += 1) {
    if (i == sel) col = c_yellow else col = c_gray
    draw_set_color(col)
    draw_text(room_width / 2, 200 + i * 32, menu[i])
}
draw_set_halign(fa_left)
