// Step event of an enemy and the game's start-up script, with var and
// globalvar lists as released games write them: a comma left at the end,
// a list going on over lines, names without commas.
var tAtk,;
var dx, dy, dist,
    stars, max_stars,
;
var movhor,movver,t,
if (hp <= 0) {
    instance_destroy()
    exit
}
movhor = keyboard_check(vk_right) - keyboard_check(vk_left)
movver = keyboard_check(vk_down) - keyboard_check(vk_up)
t = 0
dx = obj_player.x - x; dy = obj_player.y - y
dist = point_distance(0, 0, dx, dy)
tAtk = dist < 64
max_stars = 5; stars = min(max_stars, floor(score / 1000))
var i
i = 0
var j k
j = 1 k = 2
var spd
speed = spd
with (obj_bullet) { var hit hit = place_meeting(x, y, other) if hit instance_destroy() }

#define game_init
globalvar level, lives, menu_list, menu_index_list, path_index_list
scriptmenu,scriptmenuitems,
globalvar sound_on
sound_on = true
level = 1
lives = 3
scriptmenu = 0; scriptmenuitems = 0
menu_list = ds_list_create()
var n
n = 0
repeat (8) { ds_list_add(menu_list, n) n += 1 }
