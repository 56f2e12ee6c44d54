// Stands in for the page until ui/dist is built: shows that the bridge works.
const ponte = window.__quorix;
if (ponte) {
  ponte.invoke("sobre").then((sobre) => {
    document.getElementById("versao").textContent = "Version " + sobre.versao;
  });
}
