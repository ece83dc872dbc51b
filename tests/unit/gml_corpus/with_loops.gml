// with loops over objects
with (obj_enemy) {
    if (distance_to_object(other) < 64) {
        hp -= other.damage;
        if (hp <= 0) instance_destroy();
    }
}
with obj_coin if point_distance(x,y,other.x,other.y) < 100 move_towards_point(other.x,other.y,4);
with (all) if (object_index != obj_controller) visible = false;
with (other) { speed = 0; direction += 180 }
with (instance_nearest(x, y, obj_door)) open = true;
with self x = xstart;
n = instance_number(obj_enemy);
for (i = 0; i < n; i += 1) {
    e = instance_find(obj_enemy, i);
    e.target = id;
    (e).alarm[1] = 30;
}
obj_player.x = 100;
obj_player.y=200;
(100005).visible = 0;
100005.image_blend = c_red;
other.hp -= 1;
self.x = other.x;
global.enemies_left = instance_number(obj_enemy);
if instance_exists(obj_boss) then obj_boss.angry = true;
