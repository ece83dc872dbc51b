#define hs_sort
// bubble sort of the table
var i, j, tmp, tmpn, swapped;
do
{
    swapped = false;
    for (i = 0; i < 9; i += 1)
    {
        if (global.hs_score[i] < global.hs_score[i + 1])
        {
            tmp = global.hs_score[i]; global.hs_score[i] = global.hs_score[i + 1]; global.hs_score[i + 1] = tmp;
            tmpn = global.hs_name[i]; global.hs_name[i] = global.hs_name[i + 1]; global.hs_name[i + 1] = tmpn;
            swapped = true;
        }
    }
}
until (!swapped);
#define grid_fill
var g, w, h, xx, yy;
w = argument0; h = argument1;
g = ds_grid_create(w, h);
ds_grid_clear(g, 0);
for (yy = 0; yy < h; yy += 1)
  for (xx = 0; xx < w; xx += 1)
    if (random(1) < 0.4) ds_grid_set(g, xx, yy, 1);
ds_grid_set_region(g, 0, 0, w - 1, 0, 2);
q = ds_queue_create(); ds_queue_enqueue(q, 5); ds_queue_dequeue(q); ds_queue_destroy(q);
s = ds_stack_create(); ds_stack_push(s, 1); ds_stack_pop(s); ds_stack_destroy(s);
pq = ds_priority_create(); ds_priority_add(pq, "a", 3); v = ds_priority_delete_max(pq);
return g;
