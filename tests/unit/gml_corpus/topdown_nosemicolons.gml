// top-down movement, no semicolons anywhere
spd = 3
if keyboard_check(vk_left) x -= spd
if keyboard_check(vk_right) x += spd
if keyboard_check(vk_up) y -= spd
if keyboard_check(vk_down) y += spd

if keyboard_check(ord("W")) or keyboard_check(vk_up)
    direction = 90
image_angle = point_direction(x,y,mouse_x,mouse_y)

if mouse_check_button(mb_left) and can_shoot
{
    b = instance_create(x,y,obj_bullet)
    b.direction = image_angle
    b.speed = 10
    b.image_angle = b.direction
    can_shoot = false
    alarm[0] = 10
}
move_wrap(true,true,sprite_width/2)
if hp <= 0 {instance_destroy() exit}
