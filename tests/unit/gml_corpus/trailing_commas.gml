// Draw event of a HUD, with the stray commas before ")" that Game Maker 8
// lets through.
draw_set_font(fnt_hud);
draw_set_color(c_white);
draw_sprite(spr_lives,0, view_xview[0]+16, view_yview[0]+16,);
draw_sprite_ext(spr_bar, 0, view_xview[0]+160, view_yview[0]+30, hp/maxhp, 1, 0, c_white, 1,);
draw_text(view_xview[0]+40, view_yview[0]+12,
    "x " + string(lives),
);
if (score > highscore)
{
    draw_text_color(view_xview[0]+320, view_yview[0]+12, "NEW BEST", c_yellow, c_yellow,
        c_orange, c_orange, 1,)
}
// On the last level, a room at random.
if keyboard_check_pressed(vk_enter) && global.level == 9
    room_goto(choose(rm_bonus1,rm_bonus2,rm_bonus3,));
else if keyboard_check_pressed(vk_enter)
    room_goto(choose(2,2,112,))
sound_play(choose(snd_coin1, snd_coin2,))
instance_create(x, y, choose(obj_spark, obj_smoke,),)
