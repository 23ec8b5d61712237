/// <reference path="../pb_data/types.d.ts" />

// The sync collection of Kavrel: one record per user holding the whole data set in "data".
// For PocketBase 0.23 or newer.
migrate((app) => {
  const owner = '@request.auth.id != "" && user_id = @request.auth.id';

  const collection = new Collection({
    type: "base",
    name: "odeme_verileri",
    listRule: owner,
    viewRule: owner,
    // In a create rule the field names mean the submitted record: nobody creates for another.
    createRule: owner,
    // In an update rule they mean the stored record; the body may not move it to another owner.
    updateRule: owner + ' && (@request.body.user_id:isset = false || @request.body.user_id = @request.auth.id)',
    deleteRule: owner,
    fields: [
      {
        type: "relation",
        name: "user_id",
        required: true,
        collectionId: "_pb_users_auth_",
        maxSelect: 1,
        cascadeDelete: true,
      },
      // The default limit (1 MiB from 0.28 on) holds only a few dozen plans.
      { type: "json", name: "data", maxSize: 52428800 },
      { type: "text", name: "last_modified", max: 64 },
      { type: "text", name: "device_name", max: 255 },
      { type: "autodate", name: "created", onCreate: true, onUpdate: false },
      // The client lists with sort "-updated".
      { type: "autodate", name: "updated", onCreate: true, onUpdate: true },
    ],
    indexes: [
      "CREATE UNIQUE INDEX idx_odeme_verileri_user_id ON odeme_verileri (user_id)",
    ],
  });

  app.save(collection);
}, (app) => {
  const collection = app.findCollectionByNameOrId("odeme_verileri");
  app.delete(collection);
});
