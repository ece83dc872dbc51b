// Collision with obj_enemy
if (other.invincible == false && invincible == false)
{
    hp -= other.attack;
    invincible = true;
    alarm[0] = room_speed * 2;
    with (other) { hspeed = -hspeed; }
    if (hp <= 0)
    {
        effect_create_above(ef_explosion, x, y, 1, c_orange);
        instance_destroy();
    }
}
move_bounce_solid(true);
// Alarm 0
invincible = false
image_alpha = 1
// Other: outside room
if (x < 0 || x > room_width || y < 0 || y > room_height) { instance_destroy() }
