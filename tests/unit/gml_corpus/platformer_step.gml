// Player step event: platformer movement
var hsp_final, on_ground;

on_ground = !place_free(x, y + 1);

if (keyboard_check(vk_left)) { hsp = -4; image_xscale = -1; }
else if (keyboard_check(vk_right)) { hsp = 4; image_xscale = 1; }
else hsp = 0;

if (on_ground) {
    vsp = 0;
    if (keyboard_check_pressed(vk_up) || keyboard_check_pressed(ord('Z')))
    {
        vsp = -jump_speed;
        sound_play(snd_jump);
    }
} else {
    vsp += grav;
    if vsp > 12 vsp = 12;
}

// horizontal collision
if (place_meeting(x + hsp, y, obj_wall))
{
    while (!place_meeting(x + sign(hsp), y, obj_wall)) x += sign(hsp);
    hsp = 0;
}
x += hsp;

// vertical collision
if (place_meeting(x, y + vsp, obj_wall))
{
    while(!place_meeting(x,y+sign(vsp),obj_wall)) y+=sign(vsp);
    vsp = 0;
}
y += vsp;

if (y > room_height + 32) { lives -= 1; room_restart(); exit; }

if hsp != 0 sprite_index = spr_player_run else sprite_index = spr_player_idle;
image_speed = .25;
