#define inv_init
// Initialise the inventory lists
global.inv_items = ds_list_create();
global.inv_count = ds_map_create();
global.inv_slots = 12;
for (i = 0; i < global.inv_slots; i += 1)
{
    global.slot[i] = -1;
}

#define inv_add
// inv_add(item, amount)
var item, amount, pos;
item = argument0;
amount = argument1;
pos = ds_list_find_index(global.inv_items, item);
if (pos == -1)
{
    ds_list_add(global.inv_items, item);
    ds_map_add(global.inv_count, item, amount);
}
else
{
    ds_map_replace(global.inv_count, item, ds_map_find_value(global.inv_count, item) + amount);
}
return true;

#define inv_remove
var item, n;
item = argument[0];
n = argument[1];
if (!ds_map_exists(global.inv_count, item)) return false;
ds_map_replace(global.inv_count, item, ds_map_find_value(global.inv_count, item) - n);
if (ds_map_find_value(global.inv_count, item) <= 0)
{
    ds_map_delete(global.inv_count, item);
    ds_list_delete(global.inv_items, ds_list_find_index(global.inv_items, item));
}
return true;

#define inv_draw
var i, xx, yy, it;
for (i = 0; i < ds_list_size(global.inv_items); i += 1)
{
    it = ds_list_find_value(global.inv_items, i);
    xx = view_xview[0] + 16 + (i mod 6) * 36;
    yy = view_yview[0] + 16 + (i div 6) * 36;
    draw_sprite(spr_items, it, xx, yy);
    draw_text(xx + 20, yy + 20, string(ds_map_find_value(global.inv_count, it)));
}
